/*
 * Walks the record with separate cursors for frames handed out, frames noted and checkpoints
 * compared. For each recorded frame NextStep comes first, then CheckpointDue before anything
 * moves, then NoteFrame, which advances the count CheckpointDue tests. Only the earliest mismatch
 * is kept, and NoteRunEnded closes the comparison.
 */
#include "replay/RunReplay.hpp"

#include <cstdio>
#include <utility>

RunReplay::RunReplay(RunRecord record) : record(std::move(record)) {}

std::optional<RunReplay::Step> RunReplay::NextStep() {
    if (!built) {
        built = true;
        return Step{record.buildFrame, true};
    }
    if (nextFrame >= record.frames.size()) return std::nullopt;
    return Step{record.frames[nextFrame++], false};
}

bool RunReplay::CheckpointDue() const {
    return !runEnded && nextCheckpoint < record.checkpoints.size() &&
           record.checkpoints[nextCheckpoint].frame == framesPlayed;
}

void RunReplay::NoteFrame(const std::optional<RunFingerprint>& stateBefore) {
    if (runEnded) return;
    if (CheckpointDue()) {
        // A due checkpoint with no state handed in counts as a difference.
        const bool differs = !stateBefore || *stateBefore != record.checkpoints[nextCheckpoint];
        if (differs && !firstDifference) firstDifference = framesPlayed;
        ++nextCheckpoint;
    }
    // NextStep has already moved past the frame being played, hence the minus one; at zero only
    // the build step can have been handed out.
    if (nextFrame > 0) secondsPlayed += record.frames[nextFrame - 1].frameTime;
    ++framesPlayed;
}

void RunReplay::NoteRunEnded(const RunFingerprint& end) {
    if (runEnded) return;
    runEnded = true;
    if (!firstDifference && end != record.end) firstDifference = end.frame;
}

std::optional<std::int32_t> RunReplay::DivergedAt() const {
    if (firstDifference) return firstDifference;
    // The game over and the end of the record must come together. Cut short by the player,
    // it has had the chance of neither.
    if (runEnded != Finished()) return framesPlayed;
    return std::nullopt;
}

std::optional<std::string> RunReplay::DivergenceReport() const {
    const std::optional<std::int32_t> frame = DivergedAt();
    if (!frame) return std::nullopt;
    double seconds = 0.0;
    // Sums the frames before the diverging one: frame 3 gives the times of frames 0 to 2.
    for (std::int32_t i = 0; i < *frame && i < static_cast<std::int32_t>(record.frames.size());
         ++i) {
        seconds += record.frames[i].frameTime;
    }
    char text[96];
    std::snprintf(text, sizeof text, "REPLAY: diverged at frame %d (%.1f s into the run)", *frame,
                  seconds);
    return std::string(text);
}
