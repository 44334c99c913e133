// What one frame of the game's own code costs at peak load: the update and the drawing of
// a run held at its busiest, on our raylib double, which draws and plays nothing and here
// records nothing either, so what is measured is the game. Times are the thread's CPU
// time, not the wall clock: the machine is shared. Every measured frame is checked to be
// at peak; the program stops if one is not.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "PeakLoad.hpp"
#include "app/Game.hpp"

namespace {

constexpr double kFrameBudgetMicroseconds = 1e6 / 60.0;
constexpr int kWarmUpFrames = 600;  // ten seconds of play: missiles, bursts and smoke mixed

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Reading the thread's CPU clock is a system call of a microsecond or two, as long as a
// frame's update: a measured span holds one read's worth of it, which is taken off.
double ClockReadSeconds() {
    constexpr int kReads = 20000;
    const double start = ThreadCpuSeconds();
    for (int read = 0; read < kReads; ++read) benchmark::DoNotOptimize(ThreadCpuSeconds());
    return (ThreadCpuSeconds() - start) / kReads;
}

double clockRead = 0.0;  // seconds, measured before the benchmarks run

// The CPU time since `start`, less the clock's own cost.
double SecondsSince(double start) {
    return std::max(ThreadCpuSeconds() - start - clockRead, 0.0);
}

// What the measured frames had on the field.
struct PeakWatch {
    long frames = 0;
    long scoreChanges = 0;
    int lastScore = -1;
    int fewestParticles = 1 << 30;
    int mostParticles = 0;
    double particleSum = 0.0;
    int fewestEmitters = 1 << 30;

    void See(const PeakLoad::Counts& counts) {
        frames += 1;
        if (lastScore >= 0 && counts.score != lastScore) scoreChanges += 1;
        lastScore = counts.score;
        fewestParticles = std::min(fewestParticles, counts.particles);
        mostParticles = std::max(mostParticles, counts.particles);
        particleSum += counts.particles;
        fewestEmitters = std::min(fewestEmitters, counts.emitters);
    }
};

PeakWatch watch;

// Tops the load up and stops the program if it is not at peak.
void HoldAtPeak() {
    PeakLoad::Hold();
    const PeakLoad::Counts counts = PeakLoad::Describe();
    if (!PeakLoad::AtPeak(counts)) {
        std::fprintf(stderr, "velkora_bench_logic: the load fell from its peak: %s\n",
                     PeakLoad::Summary(counts).c_str());
        std::abort();
    }
    watch.See(counts);
}

void DrawWholeFrame() {
    BeginDrawing();
    DrawFrame();
    EndDrawing();
}

void UpdateAtPeak(benchmark::State& state) {
    for (auto _ : state) {
        HoldAtPeak();
        const double start = ThreadCpuSeconds();
        UpdateFrame();
        state.SetIterationTime(SecondsSince(start));
        DrawWholeFrame();
    }
}

// The real loop draws between BeginDrawing and EndDrawing; only DrawFrame is timed.
void DrawAtPeak(benchmark::State& state) {
    for (auto _ : state) {
        HoldAtPeak();
        UpdateFrame();
        BeginDrawing();
        const double start = ThreadCpuSeconds();
        DrawFrame();
        state.SetIterationTime(SecondsSince(start));
        EndDrawing();
    }
}

BENCHMARK(UpdateAtPeak)->Name("UpdateFrame")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawAtPeak)->Name("DrawFrame")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Prints the usual table and keeps each benchmark's time per frame: the mean of the
// repetitions when there are several, else the one run.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
                means[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Iteration) {
                singles[name] = run.GetAdjustedRealTime();
            }
        }
    }

    // Microseconds per frame, or a negative value when the benchmark did not run.
    double Microseconds(const std::string& name) const {
        if (auto it = means.find(name); it != means.end()) return it->second;
        if (auto it = singles.find(name); it != singles.end()) return it->second;
        return -1.0;
    }

private:
    std::map<std::string, double> means, singles;
};

// What a frame at peak draws, counted on a few frames with the fake's log on (they are
// not measured): the markers of the missiles and the ship, trail segments, particles,
// pictures and texts.
std::string CountWhatAFrameDraws() {
    constexpr int kFramesCounted = 600;
    const char* const kinds[] = {"DrawPoly", "DrawLineEx", "DrawCircleV", "DrawTexturePro",
                                 "DrawTextEx"};
    std::map<std::string, long> drawn;
    fake::state().recordCalls = true;
    for (int frame = 0; frame < kFramesCounted; ++frame) {
        HoldAtPeak();
        UpdateFrame();
        BeginDrawing();
        DrawFrame();
        for (const char* kind : kinds) drawn[kind] += static_cast<long>(fake::DrawsOf(kind).size());
        EndDrawing();
    }
    fake::state().recordCalls = false;
    fake::state().randomCalls.clear();
    const auto mean = [&](const char* kind) {
        return static_cast<double>(drawn[kind]) / kFramesCounted;
    };
    char line[160];
    std::snprintf(
        line, sizeof line,
        "peak_drawn_per_frame: markers=%.2f trail_segments=%.1f circles=%.1f textures=%.1f "
        "texts=%.1f",
        mean("DrawPoly"), mean("DrawLineEx"), mean("DrawCircleV"), mean("DrawTexturePro"),
        mean("DrawTextEx"));
    return line;
}

void StartGameAtPeak() {
    fake::Reset();
    fake::state().logStrings = false;
    fake::state().recordCalls = false;
    quitRequested = false;
    InitGame();
    PeakLoad::Enter();
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        PeakLoad::Hold();
        UpdateFrame();
        DrawWholeFrame();
    }
}

void PrintFigures(const FigureReporter& reporter, const std::string& drawn) {
    const double update = reporter.Microseconds("UpdateFrame");
    const double draw = reporter.Microseconds("DrawFrame");
    // As a measured frame begins: topped up, before its update.
    PeakLoad::Hold();
    std::printf("peak_load: %s\n", PeakLoad::Summary(PeakLoad::Describe()).c_str());
    std::printf("%s\n", drawn.c_str());
    std::printf("peak_frames_checked=%ld\n", watch.frames);
    std::printf("peak_particles_min=%d mean=%.1f max=%d emitters_min=%d\n", watch.fewestParticles,
                watch.particleSum / std::max(1L, watch.frames), watch.mostParticles,
                watch.fewestEmitters);
    std::printf("peak_score_changes=%ld\n", watch.scoreChanges);
    std::printf("clock_read_us=%.3f (taken off every measured span)\n", clockRead * 1e6);
    if (update < 0.0 || draw < 0.0) return;  // a filter left one out: no sum to give
    std::printf("update_us=%.2f\n", update);
    std::printf("draw_us=%.2f\n", draw);
    std::printf("sum_us=%.2f\n", update + draw);
    std::printf("sum_pct_of_16.7ms_budget=%.3f\n",
                (update + draw) / kFrameBudgetMicroseconds * 100.0);
}

// The fake reports what raylib could not survive as test failures; here there is no test,
// so they land in the run's own record.
int FakeRaylibFailures() {
    const testing::TestResult& result = testing::UnitTest::GetInstance()->ad_hoc_test_result();
    return result.total_part_count();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    StartGameAtPeak();
    const std::string drawn = CountWhatAFrameDraws();
    clockRead = ClockReadSeconds();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintFigures(reporter, drawn);
    ShutdownGame();
    CloseWindow();
    if (const int failures = FakeRaylibFailures(); failures > 0) {
        std::fprintf(stderr, "velkora_bench_logic: the fake raylib reported %d problem(s)\n",
                     failures);
        return 1;
    }
    return 0;
}
