#include "scene/Frame.hpp"

#include <algorithm>

namespace {

std::optional<float> replayedFrameTime;
unsigned long frameNumber = 0;

}  // namespace

float FrameTime() {
    if (replayedFrameTime) return *replayedFrameTime;
    return std::min(GetFrameTime(), kLongestFrameStep);
}

void SetReplayedFrameTime(std::optional<float> seconds) {
    replayedFrameTime = seconds;
}

void BeginFrame() {
    ++frameNumber;
}

unsigned long FrameNumber() {
    return frameNumber;
}
