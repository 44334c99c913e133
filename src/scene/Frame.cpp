#include "scene/Frame.hpp"

namespace {

std::optional<float> replayedFrameTime;

}  // namespace

float FrameTime() {
    return replayedFrameTime.value_or(GetFrameTime());
}

void SetReplayedFrameTime(std::optional<float> seconds) {
    replayedFrameTime = seconds;
}
