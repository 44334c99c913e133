/*
 * Decides whether a run counts by checking the verdict first, then the start, the frame times and
 * the elapsed time. Each rule returns an empty string when it is met and otherwise the reason
 * shown to the player, and the first reason found becomes the refusal. Nothing is stored between
 * calls, so the same inputs give the same judgement.
 */
#include "HonestyRules.hpp"

#include <cstdio>

namespace {

RunJudgement Refuse(std::string why) {
    return RunJudgement{false, std::move(why)};
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

std::string WhyNotVerified(const ReplayReport& report) {
    const std::string detail = report.reason.empty() ? "" : ": " + report.reason;
    if (report.verdict == ReplayVerdict::Diverged) return "the replay diverged" + detail;
    return "the replay was refused" + detail;
}

// The version must match exactly, as text; it is checked first, so a run from another version is
// told that rather than a later mismatch.
std::string WhyNotTheRankedStart(const ReplayReport& report, const TicketFacts& ticket,
                                 const RankedRunPolicy& policy) {
    if (report.version != policy.gameVersion)
        return "recorded by VELKORA " + report.version + "; this board ranks VELKORA " +
               policy.gameVersion;
    if (!report.standardStart) return "the run does not begin from the standard start";
    if (report.seed != ticket.seed) return "the run was not played with its ticket's seed";
    return {};
}

std::string WhyNotRealFrames(const ReplayReport& report, const RankedRunPolicy& policy) {
    // Checked before the frame times, which describe nothing when there are no frames. Both limits
    // below are inclusive: a frame of exactly the longest length passes.
    if (report.frames <= 0) return "the run has no frames";
    if (report.shortestFrame < policy.shortestFrameSeconds)
        return "a frame lasted " + Seconds(report.shortestFrame) + ", shorter than " +
               Seconds(policy.shortestFrameSeconds);
    if (report.longestFrame > policy.longestFrameSeconds)
        return "a frame lasted " + Seconds(report.longestFrame) + ", longer than " +
               Seconds(policy.longestFrameSeconds);
    return {};
}

// The run as the player lived it, pauses included, must fit the board's own clock between
// the ticket and the submission.
std::string WhyNotRealTime(const ReplayReport& report, const TicketFacts& ticket,
                           std::int64_t submittedAtMs, const RankedRunPolicy& policy) {
    const double sinceTicket = static_cast<double>(submittedAtMs - ticket.issuedAtMs) / 1000.0;
    const double lived = report.seconds + report.pausedSeconds;
    // With the default policy, a run of 200 s including pauses must arrive between 193 s (200 - 5
    // - 2) and 330 s (200 + 120 + 10) after its ticket; both ends pass.
    const double earliest = lived - policy.earlySlackSeconds - policy.earlySlackFraction * lived;
    const double latest = lived + policy.lateSlackSeconds + policy.lateSlackFraction * lived;
    if (sinceTicket < earliest)
        return "the run lasted " + Seconds(lived) + " but arrived " + Seconds(sinceTicket) +
               " after its ticket: it was played faster than real time";
    if (sinceTicket > latest)
        return "the run lasted " + Seconds(lived) + " but arrived " + Seconds(sinceTicket) +
               " after its ticket: it was slowed down or sent too late";
    return {};
}

}  // namespace

RunJudgement JudgeRun(const ReplayReport& report, const TicketFacts& ticket,
                      std::int64_t submittedAtMs, const RankedRunPolicy& policy) {
    if (report.verdict != ReplayVerdict::Verified) return Refuse(WhyNotVerified(report));
    // All three rules run before the loop starts; their order here only picks which reason is
    // reported when several fail.
    for (const std::string& why :
         {WhyNotTheRankedStart(report, ticket, policy), WhyNotRealFrames(report, policy),
          WhyNotRealTime(report, ticket, submittedAtMs, policy)}) {
        if (!why.empty()) return Refuse(why);
    }
    return RunJudgement{true, {}};
}
