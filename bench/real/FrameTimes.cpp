/*
 * Times frames by subtracting pairs of clock readings and reduces the samples to means,
 * percentiles and a maximum. BeginFrame stores a reading, and EndFrame appends the CPU and wall
 * differences to two vectors that grow in step. Samples stay in seconds until Figures converts
 * them to milliseconds. Add pools the raw samples, so percentiles can be taken over the combined
 * frames.
 */
#include "FrameTimes.hpp"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double SecondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace

ClockReading ReadClocks() {
    return ClockReading{SecondsOf(CLOCK_PROCESS_CPUTIME_ID), SecondsOf(CLOCK_MONOTONIC)};
}

FrameTimes::FrameTimes(int expectedFrames) {
    cpuPerFrame.reserve(static_cast<size_t>(std::max(expectedFrames, 0)));
    wallPerFrame.reserve(static_cast<size_t>(std::max(expectedFrames, 0)));
}

void FrameTimes::BeginFrame() {
    frameStart = ReadClocks();
}

// Needs its own BeginFrame first: frameStart is not cleared, so a second call would measure from
// the same start again.
void FrameTimes::EndFrame() {
    const ClockReading frameEnd = ReadClocks();
    cpuPerFrame.push_back(frameEnd.cpuSeconds - frameStart.cpuSeconds);
    wallPerFrame.push_back(frameEnd.wallSeconds - frameStart.wallSeconds);
}

FrameFigures FrameTimes::Figures() const {
    FrameFigures figures;
    figures.frames = static_cast<int>(cpuPerFrame.size());
    // With no samples the figures stay at zero, and the means below never divide by zero.
    if (cpuPerFrame.empty()) return figures;
    const double frames = static_cast<double>(cpuPerFrame.size());
    double cpuTotal = 0.0;
    for (const double seconds : cpuPerFrame) cpuTotal += seconds;
    figures.cpuMean = cpuTotal / frames * kMillisecondsPerSecond;
    double wallTotal = 0.0;
    for (const double seconds : wallPerFrame) wallTotal += seconds;
    figures.wallMean = wallTotal / frames * kMillisecondsPerSecond;
    // The percentile call sorts its argument, so it gets a copy and the recorded frames keep their
    // order.
    std::vector<double> sortedWall = wallPerFrame;
    figures.wallP99 = NearestRankPercentile(sortedWall, 99.0) * kMillisecondsPerSecond;
    std::vector<double> sorted = cpuPerFrame;
    figures.cpuP50 = NearestRankPercentile(sorted, 50.0) * kMillisecondsPerSecond;
    figures.cpuP99 = NearestRankPercentile(sorted, 99.0) * kMillisecondsPerSecond;
    // The last element is the maximum only because the percentile calls above have sorted the
    // copy.
    figures.cpuMax = sorted.back() * kMillisecondsPerSecond;
    return figures;
}

void FrameTimes::Add(const FrameTimes& other) {
    cpuPerFrame.insert(cpuPerFrame.end(), other.cpuPerFrame.begin(), other.cpuPerFrame.end());
    wallPerFrame.insert(wallPerFrame.end(), other.wallPerFrame.begin(), other.wallPerFrame.end());
}

double NearestRankPercentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // For 10 values, p = 99 gives ceil(9.9) = rank 10, index 9; p = 50 gives rank 5, index 4.
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    const size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
    return values[std::min(index, values.size() - 1)];
}

void PrintFigures(const std::string& phase, const FrameFigures& figures) {
    const char* name = phase.c_str();
    std::printf("%s frames %d\n", name, figures.frames);
    std::printf("%s cpu_ms_per_frame %.4f\n", name, figures.cpuMean);
    std::printf("%s cpu_p50_ms %.4f\n", name, figures.cpuP50);
    std::printf("%s cpu_p99_ms %.4f\n", name, figures.cpuP99);
    std::printf("%s cpu_max_ms %.4f\n", name, figures.cpuMax);
    std::printf("%s wall_ms_per_frame %.4f\n", name, figures.wallMean);
    std::printf("%s wall_p99_ms %.4f\n", name, figures.wallP99);
}
