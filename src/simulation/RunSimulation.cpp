#include "simulation/RunSimulation.hpp"

#include <raylib.h>

#include <utility>

#include "replay/RunRecordCodec.hpp"
#include "replay/RunRecordFile.hpp"
#include "scene/Frame.hpp"

namespace {

constexpr int kFastReplayFramesPerFrame = 4;

}  // namespace

RunSimulation::RunSimulation(GameplayScene& scene, World world)
    : scene(scene), world(std::move(world)) {}

// ---- The player's own runs ----

bool RunSimulation::PlayingTheRun() const {
    return world.scene && world.scene() == &scene;
}

// The state the earlier frames left, taken before anything of this frame moves it: a
// checkpoint shows it.
std::optional<RunFingerprint> RunSimulation::StateIfCheckpointDue() const {
    if (replay) {
        if (!replay->CheckpointDue()) return std::nullopt;
        return scene.TakeFingerprint(replay->FramesPlayed());
    }
    if (!recorder.CheckpointDue()) return std::nullopt;
    return scene.TakeFingerprint(recorder.FramesRecorded());
}

void RunSimulation::StepLive(const PlayerInput& input) {
    PlayerInput frameInput = input;
    if (PlayingTheRun()) scene.AnswerPromptClicks(frameInput);
    const long updatesBefore = scene.UpdatesDone();
    const std::optional<RunFingerprint> stateBefore = StateIfCheckpointDue();
    StepWorld(world, frameInput);
    NoteLiveStep(updatesBefore, stateBefore, RecordedFrame{FrameTime(), PackInput(frameInput)});
}

// A frame of the run being recorded is one in which its scene updated; the run's end is
// noted with that frame counted; a run built in the frame starts a record of its own.
void RunSimulation::NoteLiveStep(long updatesBefore,
                                 const std::optional<RunFingerprint>& stateBefore,
                                 RecordedFrame frame) {
    const std::optional<GameplayScene::BuiltRun> built = scene.TakeBuiltRun();
    if (!built && scene.UpdatesDone() > updatesBefore) recorder.NoteFrame(frame, stateBefore);
    Settle();
    if (built) BeginRecording(*built, frame);
    if (scene.TakeWatchAgainRequest() && lastRun) Watch(*lastRun);
}

void RunSimulation::BeginRecording(const GameplayScene::BuiltRun& built, RecordedFrame frame) {
    if (scene.ReplayRunning()) return;
    recorder.Begin(built.start, frame, scene.UpdatesDone() > built.updatesAtBuild);
}

void RunSimulation::NoteStandingStill(float seconds) {
    if (PlayingTheRun()) recorder.NotePause(seconds);
}

void RunSimulation::Settle() {
    if (std::optional<GameplayScene::RunEnding> ending = scene.TakeRunEnding()) {
        FinishRecording(*ending);
    }
}

void RunSimulation::KeepRunBeingLeft() {
    scene.KeepRunBeingLeft();
    Settle();
}

void RunSimulation::FinishRecording(const GameplayScene::RunEnding& ending) {
    if (replay) {
        RunFingerprint end = ending.state;
        end.frame = replay->FramesPlayed();
        replay->NoteRunEnded(end);
        return;
    }
    if (!recorder.Recording()) return;
    lastRun = recorder.Finish(ending.state, ending.result);
    scene.canWatchAgain = true;
    KeepFinishedRun(ending.newBestSaved);
}

// Kept as the last run, and as the best run too when its new best score was saved: a best
// run never claims more than the best score kept beside it.
void RunSimulation::KeepFinishedRun(bool newBestSaved) {
    if (!keepsRunsOnDisk) return;
    if (const std::string problem = WhyNotAReplayFile(*lastRun); !problem.empty()) {
        TraceLog(LOG_WARNING, "REPLAY: The last run is not saved: %s", problem.c_str());
        return;
    }
    SaveLastRun(*lastRun);
    if (newBestSaved) SaveBestRun(*lastRun);
}

// ---- Watching a recorded run ----

void RunSimulation::Watch(RunRecord record) {
    lastRun = std::make_unique<RunRecord>(record);
    scene.canWatchAgain = true;
    replay = std::make_unique<RunReplay>(std::move(record));
    verdict.reset();
    scene.BeginShowingRecordedRun(replay->Record());
}

void RunSimulation::PlayReplayFrames(PlayerInput live) {
    if (live.replayPressed || live.confirmPressed) {
        EndReplay();
    } else {
        const int steps = live.fastForwardHeld ? kFastReplayFramesPerFrame : 1;
        for (int i = 0; i < steps && StepRecordedFrame(); ++i) {
        }
    }
    playerInput = live;
}

bool RunSimulation::StepRecordedFrame() {
    if (!replay) return false;
    const std::optional<RunReplay::Step> step = replay->NextStep();
    if (!step) {
        EndReplay();
        return false;
    }
    SetReplayedFrameTime(step->frame.frameTime);
    const PlayerInput input = UnpackInput(step->frame.input);
    if (step->buildsTheRun) {
        StepReplayBuild(input);
    } else {
        StepReplayFrame(input);
    }
    SetReplayedFrameTime(std::nullopt);
    // Whatever the record holds after the replayed game over is never played: a recorded
    // ENTER would start a run of its own in the middle of the replay.
    if (replay->RunEnded()) EndReplay();
    return replay != nullptr;
}

// The step that builds a replayed run takes what was left of the frame that built it: the
// run's first update when that frame gave it one, then the camera.
void RunSimulation::StepReplayBuild(const PlayerInput& input) {
    playerInput = input;
    const RunStart& start = replay->Record().start;
    scene.BuildRecordedRun(start);
    if (start.builtBeforeSceneUpdate) scene.Update();
    if (world.camera) world.camera->Update();
    scene.TakeBuiltRun();
}

void RunSimulation::StepReplayFrame(const PlayerInput& input) {
    const long updatesBefore = scene.UpdatesDone();
    const std::optional<RunFingerprint> stateBefore = StateIfCheckpointDue();
    StepWorld(world, input);
    if (scene.UpdatesDone() > updatesBefore) replay->NoteFrame(stateBefore);
    Settle();
}

void RunSimulation::EndReplay() {
    if (!replay) return;
    // A run the player left ends where its record ends.
    if (replay->Finished() && !replay->RunEnded() && replay->RecordedRunWasLeft()) {
        replay->NoteRunEnded(scene.TakeFingerprint(replay->FramesPlayed()));
    }
    ReplayVerdict kept;
    kept.divergedAt = replay->DivergedAt();
    kept.report = replay->DivergenceReport().value_or("");
    kept.framesPlayed = replay->FramesPlayed();
    kept.secondsPlayed = replay->SecondsPlayed();
    kept.cutShort = !replay->RunEnded();
    if (kept.divergedAt) TraceLog(LOG_WARNING, "%s", kept.report.c_str());
    verdict = std::move(kept);
    scene.EndRecordedRun(verdict->divergedAt.has_value());
    // The game-over screen that came back reported the shown run's end once more.
    scene.TakeRunEnding();
    replay.reset();
}
