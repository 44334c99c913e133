// Records the run being played, frame by frame, from the moment it is built to its game
// over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "replay/RunRecord.hpp"

// The state of one frame's game, taken when a checkpoint is due.
using FingerprintTaker = std::function<RunFingerprint(std::int32_t frame)>;

class RunRecorder {
public:
    // A new record, from the state the run is built from and the frame it is built in (its
    // time and input, and the main loop's count of it). A record still open is dropped.
    void Begin(const RunStart& start, RecordedFrame buildFrame, unsigned long buildFrameNumber);
    bool Recording() const { return record != nullptr; }
    std::int32_t FramesRecorded() const;
    // Once at the top of every update of the run's scene, with the main loop's count of the
    // frame. The first update may come in the very frame that built the run (a click on the
    // menu builds it before the scene updates) or in the next one (the gamepad's A builds it
    // inside the menu's update, a restart inside the run's own): the record says which.
    void NoteFrame(RecordedFrame frame, unsigned long frameNumber,
                   const FingerprintTaker& fingerprint);
    // The finished record; nothing is recorded until the next Begin.
    std::unique_ptr<RunRecord> Finish(const RunFingerprint& end, const RunResult& result);

private:
    std::unique_ptr<RunRecord> record;
    unsigned long buildFrameNumber = 0;
    bool firstUpdatePending = false;
    double secondsRecorded = 0.0;
    double nextCheckpointAt = 0.0;
};
