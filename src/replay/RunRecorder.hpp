// Records the run being played, frame by frame, from the moment it is built to its game
// over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "replay/RunRecord.hpp"

class RunRecorder {
public:
    // A new record, from the state the run is built from and the frame it is built in (its
    // time and input). The first update may come in the very frame that built the run (a
    // click on the menu builds it before the scene updates) or in the next one (the
    // gamepad's A builds it inside the menu's update, a restart inside the run's own): the
    // record says which. A record still open is dropped.
    void Begin(const RunStart& start, RecordedFrame buildFrame, bool builtBeforeSceneUpdate);
    bool Recording() const { return record != nullptr; }
    std::int32_t FramesRecorded() const;
    // A checkpoint is due with the next frame: the caller takes the state before the frame
    // moves anything and hands it to NoteFrame.
    bool CheckpointDue() const;
    // One frame of the run, with the state the earlier frames left when a checkpoint is due.
    void NoteFrame(RecordedFrame frame, const std::optional<RunFingerprint>& stateBefore);
    // The run stood still this long (paused): a replay skips it, but the run's time on the
    // clock includes it.
    void NotePause(float seconds);
    // The finished record; nothing is recorded until the next Begin.
    std::unique_ptr<RunRecord> Finish(const RunFingerprint& end, const RunResult& result);

private:
    std::unique_ptr<RunRecord> record;
    double secondsRecorded = 0.0;
    double nextCheckpointAt = 0.0;
};
