#include "gameplay/ReplayPlayback.hpp"

#include <optional>

#include "gameplay/GameplayScene.hpp"
#include "input/PlayerInput.hpp"
#include "scene/Frame.hpp"

namespace {

constexpr int kFastReplayFramesPerFrame = 4;

// The step that builds a replayed run takes what was left of the frame that built it: the
// run's first update when that frame gave it one, then the camera.
void StepReplayBuild(GameplayScene& gameplay) {
    gameplay.BuildReplayedRun();
    const RunRecord* record = gameplay.RunBeingReplayed();
    if (record && record->start.builtBeforeSceneUpdate) gameplay.Update();
    if (gameplay.cameraObject) gameplay.cameraObject->Update();
}

void StepRecordedFrame(GameplayScene& gameplay, const std::function<void()>& stepWorld) {
    const std::optional<RunReplay::Step> step = gameplay.NextReplayStep();
    if (!step) {
        gameplay.EndReplay();
        return;
    }
    SetReplayedFrameTime(step->frame.frameTime);
    playerInput = UnpackInput(step->frame.input);
    if (step->buildsTheRun) {
        StepReplayBuild(gameplay);
    } else {
        stepWorld();
    }
    // Whatever the record holds after the replayed game over is never played: a recorded
    // ENTER would start a run of its own in the middle of the replay.
    if (gameplay.ReplayedRunEnded()) gameplay.EndReplay();
}

}  // namespace

void PlayReplayFrames(GameplayScene& gameplay, const std::function<void()>& stepWorld) {
    const PlayerInput live = playerInput;
    if (live.replayPressed || live.confirmPressed) {
        gameplay.EndReplay();
        return;
    }
    const int steps = live.fastForwardHeld ? kFastReplayFramesPerFrame : 1;
    for (int i = 0; i < steps && gameplay.ReplayRunning(); ++i) {
        StepRecordedFrame(gameplay, stepWorld);
    }
    SetReplayedFrameTime(std::nullopt);
    playerInput = live;
}
