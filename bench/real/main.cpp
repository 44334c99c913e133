// velkora_bench_frames: what a frame of the real game costs on the real raylib, side by
// side with the barest frame the game could present (its render texture cleared and shown
// through the retro shader), in one process and one window with the frame limiter off.
// Every menu and peak-load frame is followed by an anchor frame, so the two are compared
// under the same load of the shared machine. Also the start-up of the bare frame, and the
// game's memory over a long accelerated play.
//
// usage: velkora_bench_frames [--frames N] [--warmup W] [--capture DIR] [--window WxH]
//        velkora_bench_frames --startup-anchor
//        velkora_bench_frames --soak-minutes M
// Prints one line per figure: "<subject> <figure> <value>".
#include <raylib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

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
    int frames = 600;
    int warmup = 30;
    std::string captureDir;  // empty: no pictures saved
    int windowWidth = 1280;  // the window is set to this size after start-up
    int windowHeight = 720;
    bool startupAnchor = false;
    double soakMinutes = 0.0;  // 0: the frame phases instead
};

[[noreturn]] void Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--frames N] [--warmup W] [--capture DIR] [--window WxH]\n"
                 "       %s --startup-anchor\n"
                 "       %s --soak-minutes M\n",
                 program, program, program);
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--warmup" && hasValue) {
            options.warmup = std::atoi(argv[++i]);
        } else if (arg == "--capture" && hasValue) {
            options.captureDir = argv[++i];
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
    if (options.frames < 1 || options.warmup < 0 || options.soakMinutes < 0.0 ||
        options.windowWidth < 1 || options.windowHeight < 1)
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

// A phase's frames, and the anchor frames run one after each of them when asked: those
// meet the same load of the shared machine as the phase, which makes the fairest yardstick.
struct PhaseFigures {
    FrameFigures frames;
    FrameFigures anchorsBetween;
};

template <typename Frame>
PhaseFigures MeasurePhase(const Options& options, Frame frame, bool anchorsBetween) {
    for (int i = 0; i < options.warmup; ++i) frame();
    FrameTimes times(options.frames);
    FrameTimes anchors(anchorsBetween ? options.frames : 0);
    for (int i = 0; i < options.frames; ++i) {
        times.BeginFrame();
        frame();
        times.EndFrame();
        if (!anchorsBetween) continue;
        anchors.BeginFrame();
        PresentAnchorFrame();
        anchors.EndFrame();
    }
    return PhaseFigures{times.Figures(), anchors.Figures()};
}

void PrintPhase(const std::string& phase, const PhaseFigures& figures) {
    PrintFigures(phase, figures.frames);
    if (figures.anchorsBetween.frames > 0) {
        PrintFigures(phase + "_anchor", figures.anchorsBetween);
    }
    std::fflush(stdout);
}

void PrintRatio(const std::string& name, const FrameFigures& phase, const FrameFigures& anchor) {
    const double ratio = anchor.cpuMean > 0.0 ? phase.cpuMean / anchor.cpuMean : 0.0;
    std::printf("ratio %s %.3f\n", name.c_str(), ratio);
}

// Against the anchor frames run between the phase's own, and against the anchor phase.
void PrintRatios(const std::string& phase, const PhaseFigures& figures,
                 const PhaseFigures& anchor) {
    PrintRatio(phase + "/anchor", figures.frames, figures.anchorsBetween);
    PrintRatio(phase + "/anchor_phase", figures.frames, anchor.frames);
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

int RunFramePhases(const Options& options) {
    const SavedFilesInMemory saves;  // the build's best score is never written
    InitGame();
    SetTargetFPS(0);  // the frame limiter off: every frame starts as soon as the last ends
    if (!ResizeWindow(options.windowWidth, options.windowHeight)) {
        std::fprintf(stderr, "the window stayed %d x %d, not %d x %d\n", GetScreenWidth(),
                     GetScreenHeight(), options.windowWidth, options.windowHeight);
        return 1;
    }
    std::printf("window %dx%d\n", GetScreenWidth(), GetScreenHeight());
    std::printf("renderer %s\n", RendererName().c_str());
    std::printf("clock cpu CLOCK_PROCESS_CPUTIME_ID (all threads of the process)\n");
    std::printf("clock wall CLOCK_MONOTONIC\n");
    std::printf("frames_per_phase %d\n", options.frames);
    std::printf("warmup_frames %d\n", options.warmup);
    std::fflush(stdout);

    const PhaseFigures anchor = MeasurePhase(options, PresentAnchorFrame, false);
    PrintPhase("anchor", anchor);

    const PhaseFigures menu = MeasurePhase(options, GameFrame, true);
    PrintPhase("menu", menu);
    CaptureGameFrame(options.captureDir, "menu");

    ScriptedPlay play;
    play.EnterPeakLoad();
    const PhaseFigures peak = MeasurePhase(
        options, [&play] { play.PeakLoadFrame(); }, true);
    PrintPhase("peak", peak);
    // What was on the field at the end, so a run that fell off its peak shows.
    const PeakLoad::Counts counts = PeakLoad::Describe();
    std::printf("peak at_peak %d\n", PeakLoad::AtPeak(counts) ? 1 : 0);
    std::printf("peak field %s\n", PeakLoad::Summary(counts).c_str());
    CaptureGameFrame(options.captureDir, "peak");
    play.Leave();

    PrintRatios("menu", menu, anchor);
    PrintRatios("peak", peak, anchor);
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
    return RunFramePhases(options);
}
