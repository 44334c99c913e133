// Records the run being played, frame by frame, from the moment it is built to its game
// over, and takes the world's start state that a replay puts back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "effects/Clouds.hpp"
#include "gameplay/RunRecord.hpp"
#include "scene/CameraObject.hpp"

// The state of one frame's game, taken when a checkpoint is due.
using FingerprintTaker = std::function<RunFingerprint(std::int32_t frame)>;

class RunRecorder {
public:
    // A new record, from the state the run is built from and the frame it is built in. A
    // record still open is dropped.
    void Begin(const RunStart& start, RecordedFrame buildFrame);
    bool Recording() const { return record != nullptr; }
    std::int32_t FramesRecorded() const;
    // Once at the top of every update of the run's scene.
    void NoteFrame(RecordedFrame frame, const FingerprintTaker& fingerprint);
    // The finished record; nothing is recorded until the next Begin.
    std::unique_ptr<RunRecord> Finish(const RunFingerprint& end, const RunResult& result);

private:
    std::unique_ptr<RunRecord> record;
    // A run started from the menu is updated in the very frame that built it: that update
    // belongs to the build frame, not to a frame of its own.
    bool buildFrameUpdatePending = false;
    double secondsRecorded = 0.0;
    double nextCheckpointAt = 0.0;
};

// The world outside the run's own objects, as a run finds it.
RunStart CaptureRunStart(const CloudGenerator* clouds, const CameraObject* camera);
// Puts the clouds and the camera back as `start` found them. The camera's follow target is
// left alone: the run's new fighter takes it.
void RestoreRunStart(const RunStart& start, CloudGenerator* clouds, CameraObject* camera);
