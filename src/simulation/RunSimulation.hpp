// A run's simulation: the play scene with the clouds and the camera it moves, stepped one
// frame at a time from the frame's time and input; the record of the run being played and
// the replay of a recorded one. It draws nothing and needs no window: the game, attract
// mode and the verifier drive their runs through it the same way, and the picture is drawn
// from the scene by the layers above.
//
// A frame goes through it once: the input in, the world stepped, then what the step did to
// the run (built it, played a frame of it, ended it) written into the record or checked
// against the replayed one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "gameplay/GameplayScene.hpp"
#include "replay/RunRecord.hpp"
#include "replay/RunRecorder.hpp"
#include "replay/RunReplay.hpp"
#include "simulation/WorldStep.hpp"

// How a replay went, kept when it ends.
struct ReplayVerdict {
    std::optional<std::int32_t> divergedAt;  // none: it went as recorded
    std::string report;                      // "REPLAY: diverged at frame ..." or empty
    std::int32_t framesPlayed = 0;
    double secondsPlayed = 0.0;  // the recorded time of the frames played
    bool cutShort = false;       // ended by the player before the run's end
};

class RunSimulation {
public:
    // `world.scene` is what the world steps: the current scene in the game (a click on the
    // menu may make `scene` current mid-step), `scene` itself elsewhere. All are borrowed
    // and must outlive the simulation.
    RunSimulation(GameplayScene& scene, World world);

    // ---- The player's own runs ----

    // One frame of the world as the player plays it: a click on a prompt of the run answers
    // as its key, the world steps, and the run's frame goes into its record.
    void StepLive(const PlayerInput& input);
    // The run stood still this frame (paused); the record keeps how long.
    void NoteStandingStill(float seconds);
    // Takes what the scene noted outside a step: a run left from the pause menu.
    void Settle();
    // Quitting in the middle of play keeps a new best and the run, as the game over would.
    void KeepRunBeingLeft();
    // The last run that reached its end (or the last one watched); none before.
    const RunRecord* LastRun() const { return lastRun.get(); }
    // Where the kept runs go when they end; none keeps them in memory only.
    bool keepsRunsOnDisk = true;

    // ---- Watching a recorded run ----

    // `record` is watched from the next frame on; it becomes the run R watches again.
    void Watch(RunRecord record);
    bool Replaying() const { return replay != nullptr; }
    // One frame of a replay as the player watches it: one recorded frame, four while
    // fast-forward is held; confirm or the replay key ends it. The player's own input is
    // the frame's record again afterwards.
    void PlayReplayFrames(PlayerInput live);
    // One recorded frame at its recorded time and input. Ends the replay at the replayed
    // run's end or the record's, whichever comes first; false once it has ended.
    bool StepRecordedFrame();
    // The replay is over or cut short: its verdict is kept and the run's game-over screen
    // comes back.
    void EndReplay();
    // How the last replay went; none while one runs or before any.
    const std::optional<ReplayVerdict>& LastVerdict() const { return verdict; }

    GameplayScene& Scene() { return scene; }
    const World& TheWorld() const { return world; }

private:
    bool PlayingTheRun() const;
    std::optional<RunFingerprint> StateIfCheckpointDue() const;
    void NoteLiveStep(long updatesBefore, const std::optional<RunFingerprint>& stateBefore,
                      RecordedFrame frame);
    void BeginRecording(const GameplayScene::BuiltRun& built, RecordedFrame frame);
    void FinishRecording(const GameplayScene::RunEnding& ending);
    void KeepFinishedRun(bool newBestSaved);
    void StepReplayBuild(const PlayerInput& input);
    void StepReplayFrame(const PlayerInput& input);

    GameplayScene& scene;
    World world;
    RunRecorder recorder;
    std::unique_ptr<RunRecord> lastRun;
    std::unique_ptr<RunReplay> replay;  // the run being watched; none while playing
    std::optional<ReplayVerdict> verdict;
};
