/*
 * Holds the open record in a pointer that doubles as the recording state: Begin fills it,
 * NoteFrame and NotePause add to it, and Finish moves it out, leaving null. With no record, these
 * notes do nothing and Finish returns null.
 */
#include "replay/RunRecorder.hpp"

#include <utility>

namespace {

constexpr double kSecondsBetweenCheckpoints = 1.0;

}  // namespace

void RunRecorder::Begin(const RunStart& start, RecordedFrame buildFrame,
                        bool builtBeforeSceneUpdate) {
    record = std::make_unique<RunRecord>();
    record->start = start;
    record->start.builtBeforeSceneUpdate = builtBeforeSceneUpdate;
    record->buildFrame = buildFrame;
    secondsRecorded = 0.0;
    nextCheckpointAt = 0.0;
}

bool RunRecorder::CheckpointDue() const {
    return record && secondsRecorded >= nextCheckpointAt;
}

void RunRecorder::NoteFrame(RecordedFrame frame, const std::optional<RunFingerprint>& stateBefore) {
    if (!record) return;
    // A run past the limit is dropped whole, not cut short.
    if (record->frames.size() >= kMostRecordedFrames) {
        record.reset();
        return;
    }
    if (CheckpointDue() && stateBefore) {
        RunFingerprint checkpoint = *stateBefore;
        checkpoint.frame = FramesRecorded();
        record->checkpoints.push_back(checkpoint);
        // Steps on from the due time, not the current one: after a first frame of 3.5 s, the next
        // three frames each take a checkpoint.
        nextCheckpointAt += kSecondsBetweenCheckpoints;
    }
    record->frames.push_back(frame);
    secondsRecorded += frame.frameTime;
}

void RunRecorder::NotePause(float seconds) {
    if (record) record->pausedSeconds += seconds;
}

std::int32_t RunRecorder::FramesRecorded() const {
    return record ? static_cast<std::int32_t>(record->frames.size()) : 0;
}

std::unique_ptr<RunRecord> RunRecorder::Finish(const RunFingerprint& end, const RunResult& result) {
    if (record) {
        record->end = end;
        record->end.frame = FramesRecorded();
        record->result = result;
    }
    return std::move(record);
}
