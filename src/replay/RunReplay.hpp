// A recorded run played again: first the frame that built it, then every recorded frame
// at its recorded time and input. It compares the game's state with the record's
// checkpoints as it goes, and at the game over with the state the run ended in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "replay/RunRecord.hpp"

class RunReplay {
public:
    explicit RunReplay(RunRecord record);

    const RunRecord& Record() const { return record; }

    // One step of the world: the time and input of a frame, and whether it is the frame
    // that builds the run. Nothing once every recorded frame has been played.
    struct Step {
        RecordedFrame frame;
        bool buildsTheRun = false;
    };
    std::optional<Step> NextStep();
    bool Finished() const { return built && nextFrame >= record.frames.size(); }
    std::int32_t FramesPlayed() const { return framesPlayed; }
    // The recorded time of the frames played so far.
    double SecondsPlayed() const { return secondsPlayed; }

    // A checkpoint is due with the next frame played: the caller takes the state before the
    // frame moves anything and hands it to NoteFrame.
    bool CheckpointDue() const;
    // One recorded frame of the run was played, from `stateBefore` when a checkpoint was due.
    void NoteFrame(const std::optional<RunFingerprint>& stateBefore);
    // The replayed run ended: its state is compared with the recorded run's end. A run the
    // player left (quit in the middle of play) ends where its frames end.
    void NoteRunEnded(const RunFingerprint& end);
    bool RunEnded() const { return runEnded; }
    // The recorded run was left in play rather than lost: it ends with lives to spare.
    bool RecordedRunWasLeft() const { return record.end.lives > 0; }

    // Whether the replay went its own way, and from which frame: the first checkpoint that
    // differed, or the game over when only that did, or the frame where the replayed run
    // ended while the record went on, or the last frame when the replayed run never ended.
    // Only known once the replay is over; one cut short by the player diverged only if a
    // checkpoint on the way differed.
    std::optional<std::int32_t> DivergedAt() const;
    // "REPLAY: diverged at frame 1234 (20.5 s into the run)" or nothing.
    std::optional<std::string> DivergenceReport() const;

private:
    RunRecord record;
    bool built = false;
    std::size_t nextFrame = 0;
    std::size_t nextCheckpoint = 0;
    std::int32_t framesPlayed = 0;
    double secondsPlayed = 0.0;
    bool runEnded = false;
    std::optional<std::int32_t> firstDifference;
};
