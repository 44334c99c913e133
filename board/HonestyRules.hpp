// The rules that decide whether a verified run counts on the board, as pure functions of
// the verifier's report, the run's ticket and the board's own clock. Nothing here trusts a
// figure the player sent: the score, the seed and the times are the simulation's.
#pragma once

#include <cstdint>
#include <string>

#include "ReplayVerifier.hpp"

// What a ranked run must satisfy besides being verified; docs/board.md states each figure.
struct RankedRunPolicy {
    std::string gameVersion;  // the one version whose runs this board ranks
    // The server's clock and the run's own may disagree by a little: the ticket's round trip
    // and the clocks' rates. A run whose recorded time exceeds the time since its ticket by
    // more than this was fast-forwarded.
    double earlySlackSeconds = 5.0;
    double earlySlackFraction = 0.01;
    // Between the ticket and the first frame (the intro, a slow connection) and between the
    // game over and the submission. More than this on top of the run's own time, pauses
    // included, means the run was slowed down or sent too late.
    double lateSlackSeconds = 120.0;
    double lateSlackFraction = 0.05;
    // Frame times a real machine produces. Shorter frames would let a forged client slice
    // time finely; longer ones would let bullets and missiles jump past each other.
    float shortestFrameSeconds = 1.0f / 1000.0f;
    float longestFrameSeconds = 0.25f;
};

// What the board knows of a run's ticket: the seed it picked and when it gave it out.
struct TicketFacts {
    std::uint32_t seed = 0;
    std::int64_t issuedAtMs = 0;
};

struct RunJudgement {
    bool counts = false;
    std::string refusal;  // why it does not count; empty when it does
};

// Judges a report on a run submitted at `submittedAtMs` (the board's clock, read when the
// submission arrived) with the ticket `ticket`.
RunJudgement JudgeRun(const ReplayReport& report, const TicketFacts& ticket,
                      std::int64_t submittedAtMs, const RankedRunPolicy& policy);
