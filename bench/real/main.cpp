// velkora_bench_frames: what a frame of the real game costs on the real raylib, side by
// side with the barest frame the game could present (its render texture cleared and shown
// through the retro shader), in one process and one window with the frame limiter off.
// The main menu and a run held at peak load are measured in blocks of frames of their own,
// each between two blocks of anchor frames, round after round, so that every phase is
// compared with anchor frames that met the same stretch of the shared machine's load but
// share no frame with it. Also the start-up of the bare frame, and the game's memory over
// a long accelerated play.
//
// usage: velkora_bench_frames [--frames N] [--rounds R] [--warmup W] [--capture DIR]
//                             [--window WxH]
//        velkora_bench_frames --only anchor|menu|peak [--frames N] [--window WxH]
//        velkora_bench_frames --startup-anchor
//        velkora_bench_frames --soak-minutes M
// Prints one line per figure: "<subject> <figure> <value>".
#include <raylib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AnchorFrame.hpp"
#include "FrameTimes.hpp"
#include "PeakLoad.hpp"
#include "ProcessMemory.hpp"
#include "RendererName.hpp"
#include "SavedFilesInMemory.hpp"
#include "ScriptedPlay.hpp"
#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "scene/SceneRegistry.hpp"

namespace {

struct Options {
    int frames = 600;  // measured per phase, over all the rounds
    int rounds = 3;
    int warmup = 30;         // unmeasured frames before every block
    std::string captureDir;  // empty: no pictures saved
    int windowWidth = 1280;  // the window is set to this size after start-up
    int windowHeight = 720;
    std::string only;  // one phase alone, for a profiler: anchor, menu or peak
    bool startupAnchor = false;
    double soakMinutes = 0.0;  // 0: the frame phases instead
};

[[noreturn]] void Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--frames N] [--rounds R] [--warmup W] [--capture DIR] "
                 "[--window WxH]\n"
                 "       %s --only anchor|menu|peak [--frames N] [--window WxH]\n"
                 "       %s --startup-anchor\n"
                 "       %s --soak-minutes M\n",
                 program, program, program, program);
    std::exit(2);
}

bool TakeNumber(const std::string& arg, const char* name, int argc, char** argv, int& i,
                int& value) {
    if (arg != name || i + 1 >= argc) return false;
    value = std::atoi(argv[++i]);
    return true;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (TakeNumber(arg, "--frames", argc, argv, i, options.frames) ||
            TakeNumber(arg, "--rounds", argc, argv, i, options.rounds) ||
            TakeNumber(arg, "--warmup", argc, argv, i, options.warmup)) {
            continue;
        } else if (arg == "--capture" && hasValue) {
            options.captureDir = argv[++i];
        } else if (arg == "--only" && hasValue) {
            options.only = argv[++i];
        } else if (arg == "--window" && hasValue &&
                   std::sscanf(argv[i + 1], "%dx%d", &options.windowWidth, &options.windowHeight) ==
                       2) {
            ++i;
        } else if (arg == "--soak-minutes" && hasValue) {
            options.soakMinutes = std::atof(argv[++i]);
        } else if (arg == "--startup-anchor") {
            options.startupAnchor = true;
        } else {
            Usage(argv[0]);
        }
    }
    const bool onlyKnown = options.only.empty() || options.only == "anchor" ||
                           options.only == "menu" || options.only == "peak";
    if (options.frames < 1 || options.rounds < 1 || options.warmup < 0 ||
        options.soakMinutes < 0.0 || options.windowWidth < 1 || options.windowHeight < 1 ||
        !onlyKnown)
        Usage(argv[0]);
    return options;
}

// One frame of the real game, as its main loop runs it.
void GameFrame() {
    UpdateFrame();
    BeginDrawing();
    DrawFrame();
    EndDrawing();
}

// The last frame of a phase as presented, for a person (or `compare`) to look at.
void CaptureGameFrame(const std::string& dir, const char* phase) {
    if (dir.empty()) return;
    UpdateFrame();
    BeginDrawing();
    DrawFrame();
    Image shot = LoadImageFromScreen();
    EndDrawing();
    // Written here, not with ExportImage: raylib's saves are kept in memory meanwhile.
    int size = 0;
    unsigned char* png = ExportImageToMemory(shot, ".png", &size);
    UnloadImage(shot);
    std::ofstream(dir + "/" + phase + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), size);
    MemFree(png);
}

// One block of frames of one phase: the warm-up frames first, unmeasured, so that nothing
// of what ran before (the renderer's threads still drawing the last phase's frame) is
// charged to this one, then `frames` measured one by one.
FrameTimes MeasureBlock(int warmup, int frames, const std::function<void()>& frame) {
    for (int i = 0; i < warmup; ++i) frame();
    FrameTimes times(frames);
    for (int i = 0; i < frames; ++i) {
        times.BeginFrame();
        frame();
        times.EndFrame();
    }
    return times;
}

// Every block measured, in the order they ran: anchor, menu, anchor, peak load, anchor,
// menu... Round r's menu lies between anchor blocks 2r and 2r + 1, its peak load between
// 2r + 1 and 2r + 2.
struct Blocks {
    std::vector<FrameFigures> anchors, menus, peaks;
    FrameTimes anchorFrames{0}, menuFrames{0}, peakFrames{0};  // each phase's frames, pooled
    bool allAtPeak = true;
    // What was on the field at the end of the first peak block that fell off its peak, or
    // else of the last one.
    std::string field;

    void AddAnchor(const FrameTimes& times) { Add(times, anchors, anchorFrames); }
    void AddMenu(const FrameTimes& times) { Add(times, menus, menuFrames); }
    void AddPeak(const FrameTimes& times) { Add(times, peaks, peakFrames); }

private:
    static void Add(const FrameTimes& times, std::vector<FrameFigures>& figures,
                    FrameTimes& pooled) {
        figures.push_back(times.Figures());
        pooled.Add(times);
    }
};

// A phase against the anchor blocks run just before and just after it.
double RatioBetween(const FrameFigures& phase, const FrameFigures& before,
                    const FrameFigures& after) {
    const double anchor = (before.cpuMean + after.cpuMean) / 2.0;
    return anchor > 0.0 ? phase.cpuMean / anchor : 0.0;
}

// One round's blocks, and then the last anchor block after every round.
void RunRound(const Options& options, int framesPerBlock, ScriptedPlay& play, Blocks& blocks) {
    blocks.AddMenu(MeasureBlock(options.warmup, framesPerBlock, GameFrame));
    blocks.AddAnchor(MeasureBlock(options.warmup, framesPerBlock, PresentAnchorFrame));
    play.EnterPeakLoad();
    blocks.AddPeak(MeasureBlock(options.warmup, framesPerBlock, [&play] { play.PeakLoadFrame(); }));
    // What was on the field at the end, so a run that fell off its peak shows.
    const PeakLoad::Counts counts = PeakLoad::Describe();
    if (blocks.allAtPeak) blocks.field = PeakLoad::Summary(counts);
    blocks.allAtPeak = blocks.allAtPeak && PeakLoad::AtPeak(counts);
    play.Leave();
    blocks.AddAnchor(MeasureBlock(options.warmup, framesPerBlock, PresentAnchorFrame));
}

// Each round's ratios, then their mean and spread as "ratio <phase>/anchor[_min|_max]".
void PrintRatios(const char* phase, const std::vector<FrameFigures>& figures,
                 const std::vector<FrameFigures>& anchors, int offset) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < figures.size(); ++r) {
        const double ratio =
            RatioBetween(figures[r], anchors[2 * r + offset], anchors[2 * r + offset + 1]);
        ratios.push_back(ratio);
        const int round = static_cast<int>(r) + 1;
        std::printf("round_%d %s_ms %.4f\n", round, phase, figures[r].cpuMean);
        std::printf("round_%d %s_ratio %.3f\n", round, phase, ratio);
    }
    double total = 0.0;
    for (const double ratio : ratios) total += ratio;
    std::printf("ratio %s/anchor %.3f\n", phase, total / static_cast<double>(ratios.size()));
    std::printf("ratio %s/anchor_min %.3f\n", phase,
                *std::min_element(ratios.begin(), ratios.end()));
    std::printf("ratio %s/anchor_max %.3f\n", phase,
                *std::max_element(ratios.begin(), ratios.end()));
}

void PrintBlocks(const Blocks& blocks) {
    PrintFigures("anchor", blocks.anchorFrames.Figures());
    PrintFigures("menu", blocks.menuFrames.Figures());
    PrintFigures("peak", blocks.peakFrames.Figures());
    std::printf("peak at_peak %d\n", blocks.allAtPeak ? 1 : 0);
    std::printf("peak field %s\n", blocks.field.c_str());
    for (std::size_t i = 0; i < blocks.anchors.size(); ++i) {
        std::printf("anchor_block_%d cpu_ms_per_frame %.4f\n", static_cast<int>(i) + 1,
                    blocks.anchors[i].cpuMean);
    }
    PrintRatios("menu", blocks.menus, blocks.anchors, 0);
    PrintRatios("peak", blocks.peaks, blocks.anchors, 1);
    std::fflush(stdout);
}

// Sets the window's size as a player dragging its corner would, and waits until the game
// sees it: the X server answers between frames.
bool ResizeWindow(int width, int height) {
    SetWindowSize(width, height);
    for (int i = 0; i < 120; ++i) {
        if (GetScreenWidth() == width && GetScreenHeight() == height) return true;
        GameFrame();
    }
    return GetScreenWidth() == width && GetScreenHeight() == height;
}

// The game started with its best score kept in memory, the frame limiter off (every frame
// starts as soon as the last ends) and the window at the asked size.
bool StartMeasuredGame(const Options& options) {
    InitGame();
    SetTargetFPS(0);
    if (ResizeWindow(options.windowWidth, options.windowHeight)) return true;
    std::fprintf(stderr, "the window stayed %d x %d, not %d x %d\n", GetScreenWidth(),
                 GetScreenHeight(), options.windowWidth, options.windowHeight);
    return false;
}

void PrintSetting(const Options& options, int framesPerBlock) {
    std::printf("window %dx%d\n", GetScreenWidth(), GetScreenHeight());
    std::printf("renderer %s\n", RendererName().c_str());
    std::printf("clock cpu CLOCK_PROCESS_CPUTIME_ID (all threads of the process)\n");
    std::printf("clock wall CLOCK_MONOTONIC\n");
    std::printf("rounds %d\n", options.rounds);
    std::printf("frames_per_block %d\n", framesPerBlock);
    std::printf("frames_per_phase %d\n", framesPerBlock * options.rounds);
    std::printf("warmup_frames %d\n", options.warmup);
    std::fflush(stdout);
}

int RunFramePhases(const Options& options) {
    const SavedFilesInMemory saves;  // the build's best score is never written
    if (!StartMeasuredGame(options)) return 1;
    const int framesPerBlock = std::max(1, options.frames / options.rounds);
    PrintSetting(options, framesPerBlock);
    ScriptedPlay play;
    Blocks blocks;
    blocks.AddAnchor(MeasureBlock(options.warmup, framesPerBlock, PresentAnchorFrame));
    for (int round = 0; round < options.rounds; ++round) {
        RunRound(options, framesPerBlock, play, blocks);
    }
    PrintBlocks(blocks);
    CaptureGameFrame(options.captureDir, "menu");
    play.EnterPeakLoad();
    for (int i = 0; i < options.warmup; ++i) play.PeakLoadFrame();
    CaptureGameFrame(options.captureDir, "peak");
    play.Leave();
    ShutdownGame();
    CloseWindow();
    return 0;
}

// One phase alone, for callgrind or perf: nothing else runs between its frames, and the
// start-up is the same for every phase, so what one phase adds over the anchor is the
// difference of the two runs.
int RunOnePhase(const Options& options) {
    const SavedFilesInMemory saves;
    if (!StartMeasuredGame(options)) return 1;
    ScriptedPlay play;
    std::function<void()> frame = PresentAnchorFrame;
    if (options.only == "menu") frame = GameFrame;
    if (options.only == "peak") {
        play.EnterPeakLoad();
        frame = [&play] { play.PeakLoadFrame(); };
    }
    const FrameTimes times = MeasureBlock(options.warmup, options.frames, frame);
    PrintFigures(options.only, times.Figures());
    play.Leave();
    ShutdownGame();
    CloseWindow();
    return 0;
}

void PrintResident(const std::string& when) {
    std::printf("rss %s_kb %ld\n", when.c_str(), ResidentKilobytes());
    std::printf("heap %s_kb %ld\n", when.c_str(), HeapInUseKilobytes());
    std::printf("heap arena_%s_kb %ld\n", when.c_str(), HeapArenaKilobytes());
    const MappingKilobytes heapMapping = HeapMappingKilobytes();
    std::printf("heap mapping_%s_kb %ld\n", when.c_str(), heapMapping.size);
    std::printf("heap mapping_rss_%s_kb %ld\n", when.c_str(), heapMapping.resident);
    std::fflush(stdout);
}

// Whole runs of play, accelerated (no frame limiter), for `minutes` of wall time. The
// resident memory is printed after start-up, every minute and at the end.
int RunSoak(double minutes) {
    const SavedFilesInMemory saves;  // the build's best score is never written
    InitGame();
    SetTargetFPS(0);
    GameFrame();  // start-up ends with the first presented frame
    const long startup = ResidentKilobytes();
    const long heapAtStartup = HeapInUseKilobytes();
    PrintResident("startup");
    ScriptedPlay play;
    const double start = GetTime();
    const double end = start + minutes * 60.0;
    double nextReport = start + 60.0;
    long frames = 0;
    int minute = 0;
    while (GetTime() < end) {
        play.SoakFrame();
        ++frames;
        if (GetTime() < nextReport) continue;
        nextReport += 60.0;
        PrintResident("minute_" + std::to_string(++minute));
        std::printf("soak minute_%d_frames %ld\n", minute, frames);
        std::fflush(stdout);
    }
    const long after = ResidentKilobytes();
    const long heapAfter = HeapInUseKilobytes();
    PrintResident("end");
    std::printf("rss growth_kb %ld\n", after - startup);
    std::printf("heap growth_kb %ld\n", heapAfter - heapAtStartup);
    std::printf("soak frames %ld\n", frames);
    std::printf("soak runs %d\n", play.RunsStarted());
    std::printf("soak game_overs %d\n", play.GameOvers());
    std::printf("soak peak_load_spells %d\n", play.PeakLoadSpells());
    std::printf("soak seconds %.1f\n", GetTime() - start);
    play.Leave();
    ShutdownGame();
    CloseWindow();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    SetTraceLogLevel(LOG_WARNING);
    if (options.startupAnchor) return RunStartupAnchor();
    if (options.soakMinutes > 0.0) return RunSoak(options.soakMinutes);
    if (!options.only.empty()) return RunOnePhase(options);
    return RunFramePhases(options);
}
