// Per-frame cost of the real game on the real raylib: the process's CPU time (every thread,
// the software renderer's included) and the wall time of each frame, and the figures drawn
// from them. CPU time is what counts on a machine shared with others; wall time is kept
// for information.
#pragma once

#include <string>
#include <vector>

// The two clocks read around every frame.
struct ClockReading {
    double cpuSeconds = 0.0;   // CLOCK_PROCESS_CPUTIME_ID: all threads of this process
    double wallSeconds = 0.0;  // CLOCK_MONOTONIC
};

ClockReading ReadClocks();

// The figures of one phase, in milliseconds per frame.
struct FrameFigures {
    int frames = 0;
    double cpuMean = 0.0;
    double cpuP50 = 0.0;
    double cpuP99 = 0.0;
    double cpuMax = 0.0;
    double wallMean = 0.0;
    double wallP99 = 0.0;
};

class FrameTimes {
public:
    explicit FrameTimes(int expectedFrames);

    // Brackets one frame: everything between the two calls is charged to it.
    void BeginFrame();
    void EndFrame();

    FrameFigures Figures() const;
    // Takes in another's frames, as if they had been measured here.
    void Add(const FrameTimes& other);

private:
    ClockReading frameStart;
    std::vector<double> cpuPerFrame;   // seconds
    std::vector<double> wallPerFrame;  // seconds
};

// The nearest-rank percentile (0 < p <= 100) of `values`, which it sorts.
double NearestRankPercentile(std::vector<double>& values, double p);

// Prints the figures of one phase, one line per figure, as "<phase> <figure> <value>".
void PrintFigures(const std::string& phase, const FrameFigures& figures);
