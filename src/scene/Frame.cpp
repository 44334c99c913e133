/*
 * Picks the world's step: the replayed time while one is set, otherwise raylib's frame time,
 * capped.
 */
#include "scene/Frame.hpp"

#include <algorithm>

namespace {

std::optional<float> replayedFrameTime;

}  // namespace

float FrameTime() {
    if (replayedFrameTime) return *replayedFrameTime;
    return std::min(GetFrameTime(), kLongestFrameStep);
}

void SetReplayedFrameTime(std::optional<float> seconds) {
    replayedFrameTime = seconds;
}
