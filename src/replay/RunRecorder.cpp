#include "replay/RunRecorder.hpp"

#include <utility>

namespace {

constexpr double kSecondsBetweenCheckpoints = 1.0;

}  // namespace

void RunRecorder::Begin(const RunStart& start, RecordedFrame buildFrame,
                        unsigned long buildFrameNumber) {
    record = std::make_unique<RunRecord>();
    record->start = start;
    record->start.builtBeforeSceneUpdate = false;
    record->buildFrame = buildFrame;
    this->buildFrameNumber = buildFrameNumber;
    firstUpdatePending = true;
    secondsRecorded = 0.0;
    nextCheckpointAt = 0.0;
}

void RunRecorder::NoteFrame(RecordedFrame frame, unsigned long frameNumber,
                            const FingerprintTaker& fingerprint) {
    if (!record) return;
    if (firstUpdatePending) {
        firstUpdatePending = false;
        // That update belongs to the build frame, not to a frame of its own.
        if (frameNumber == buildFrameNumber) {
            record->start.builtBeforeSceneUpdate = true;
            return;
        }
    }
    if (record->frames.size() >= kMostRecordedFrames) {
        record.reset();
        return;
    }
    const auto index = static_cast<std::int32_t>(record->frames.size());
    if (secondsRecorded >= nextCheckpointAt) {
        record->checkpoints.push_back(fingerprint(index));
        nextCheckpointAt += kSecondsBetweenCheckpoints;
    }
    record->frames.push_back(frame);
    secondsRecorded += frame.frameTime;
}

std::int32_t RunRecorder::FramesRecorded() const {
    return record ? static_cast<std::int32_t>(record->frames.size()) : 0;
}

std::unique_ptr<RunRecord> RunRecorder::Finish(const RunFingerprint& end, const RunResult& result) {
    if (record) {
        record->end = end;
        record->result = result;
    }
    return std::move(record);
}
