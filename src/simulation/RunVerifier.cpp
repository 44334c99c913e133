/*
 * Plays a replay file's run again in a headless world and turns the outcome into a report, printed
 * as JSON or as text. A file that cannot be read or decoded leaves early with the report's default
 * Refused verdict. Otherwise the recorded facts are noted, the record is handed to the simulation
 * and stepped to its end, and only then are score, digest and verdict read from the world it
 * reached. The command repeats this for each file and exits with the worst result.
 */
#include "simulation/RunVerifier.hpp"

#include <raylib.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "replay/RunRecordFile.hpp"
#include "simulation/HeadlessRun.hpp"
#include "simulation/WorldDigest.hpp"

namespace {

// The verifier's world is built from this seed before the record puts its own start in
// place, so whatever of the world a record does not set is the same for every verification.
constexpr std::uint32_t kVerifierWorldSeed = 1;

void NoteRecordedFacts(const RunRecord& record, VerificationReport& report) {
    report.seed = record.start.seed;
    report.pausedSeconds = record.pausedSeconds;
    // With no frames minmax_element would return end iterators, which must not be dereferenced;
    // both frame times then stay 0.
    if (!record.frames.empty()) {
        const auto [shortest, longest] =
            std::minmax_element(record.frames.begin(), record.frames.end(),
                                [](const RecordedFrame& a, const RecordedFrame& b) {
                                    return a.frameTime < b.frameTime;
                                });
        report.shortestFrame = shortest->frameTime;
        report.longestFrame = longest->frameTime;
    }
    report.standardStart = IsStandardStart(record.start);
}

void NoteSimulatedRun(HeadlessRun& run, VerificationReport& report) {
    // The verdict exists only once the replay has ended, so this must run after the stepping loop
    // is over.
    const ReplayVerdict& verdict = *run.Simulation().LastVerdict();
    report.score = run.Scene().stateMachine->gameplaySession->score;
    report.frames = verdict.framesPlayed;
    report.seconds = verdict.secondsPlayed;
    const World& world = run.Simulation().TheWorld();
    report.digest = DigestText(DigestWorld(run.Scene(), world.clouds, world.camera));
    if (verdict.divergedAt) {
        report.verdict = Verdict::Diverged;
        // The fixed text takes 18 characters, a 32-bit number at most 11 and the terminator 1, so
        // at most 30 of the 64 bytes are used.
        char reason[64];
        std::snprintf(reason, sizeof reason, "diverged at frame %d", *verdict.divergedAt);
        report.reason = reason;
    } else {
        report.verdict = Verdict::Verified;
    }
}

// Quotes and backslashes escaped, control bytes as \u00XX; other bytes pass as they are.
std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

VerificationReport VerifyFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (const std::string problem = ReadReplayFileBytes(path, bytes); !problem.empty()) {
        VerificationReport refused;
        refused.reason = problem;
        return refused;
    }
    return VerifyReplay(bytes.data(), bytes.size());
}

int Usage(const char* message) {
    std::fprintf(stderr,
                 "velkora-verify: %s\n"
                 "usage: velkora-verify [--json] FILE...\n"
                 "Replays each replay file with no window and reports whether the run it\n"
                 "records is the run this game plays from its start and input.\n",
                 message);
    return kExitUsage;
}

}  // namespace

VerificationReport VerifyReplay(const unsigned char* bytes, std::size_t size) {
    VerificationReport report;
    DecodedRunRecord decoded = DecodeReplayFile(bytes, size);
    report.version = decoded.gameVersion;
    // The verdict is still the default Refused here. The version was copied before this test, so a
    // refusal also carries whatever version the decoder gave.
    if (!decoded.record) {
        report.reason = decoded.problem;
        return report;
    }
    // Has to come before Watch, which takes the record by move and leaves nothing here to read.
    NoteRecordedFacts(*decoded.record, report);
    // The frame's input is the replayed run's while it steps; a game that verifies a run
    // between its own frames gets its player's input back.
    const PlayerInput callersInput = playerInput;
    HeadlessRun run(kVerifierWorldSeed);
    run.Simulation().Watch(std::move(*decoded.record));
    // The call in the condition does all the work, so the body is empty. It returns false at the
    // end of the run or of the record, and the verdict is in place by then.
    while (run.Simulation().StepRecordedFrame()) {
    }
    NoteSimulatedRun(run, report);
    playerInput = callersInput;
    return report;
}

// The file name, reason and version can hold arbitrary text and are escaped; the verdict is one of
// three fixed words and needs only its quotes.
std::string ReportJson(const VerificationReport& r, const std::string& file) {
    return "{\"file\":" + JsonString(file) + ",\"verdict\":\"" + VerdictName(r.verdict) +
           "\",\"reason\":" + JsonString(r.reason) + ",\"score\":" + std::to_string(r.score) +
           ",\"frames\":" + std::to_string(r.frames) + ",\"seconds\":" + Number(r.seconds) +
           ",\"seed\":" + std::to_string(r.seed) + ",\"version\":" + JsonString(r.version) +
           ",\"digest\":" + JsonString(r.digest) +
           ",\"paused_seconds\":" + Number(r.pausedSeconds) +
           ",\"shortest_frame\":" + Number(r.shortestFrame) +
           ",\"longest_frame\":" + Number(r.longestFrame) +
           ",\"standard_start\":" + (r.standardStart ? "true" : "false") + "}";
}

std::string ReportText(const VerificationReport& r, const std::string& file) {
    std::string text = file + ": " + VerdictName(r.verdict);
    if (!r.reason.empty()) text += " (" + r.reason + ")";
    text += "\n";
    // Nothing was simulated for a refused file, so its score, frames and digest would only be
    // defaults.
    if (r.verdict == Verdict::Refused) return text;
    char facts[256];
    std::snprintf(facts, sizeof facts,
                  "  score %d, %d frames, %.2f s simulated, seed %u, VELKORA %s, digest %s\n",
                  r.score, r.frames, r.seconds, r.seed, r.version.c_str(), r.digest.c_str());
    return text + facts;
}

int RunVerifierCommand(int argc, char** argv) {
    // raylib's own log lines would mix with the reports on standard output.
    SetTraceLogLevel(LOG_NONE);
    bool json = false;
    std::vector<std::string> files;
    bool optionsOver = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Options count until a "--"; after it even "--json" is taken as a file name. A lone "-"
        // is a file name too, because an option needs more than one character.
        if (!optionsOver && argument == "--json") {
            json = true;
        } else if (!optionsOver && argument == "--") {
            optionsOver = true;
        } else if (!optionsOver && argument.size() > 1 && argument[0] == '-') {
            return Usage(("unknown option " + std::string(argument)).c_str());
        } else {
            files.emplace_back(argument);
        }
    }
    // The whole command line is read before the first file is verified, so a wrong one prints no
    // reports.
    if (files.empty()) return Usage("no replay file given");
    int worst = kExitVerified;
    for (const std::string& file : files) {
        const VerificationReport report = VerifyFile(file);
        const std::string shown = json ? ReportJson(report, file) + "\n" : ReportText(report, file);
        std::fputs(shown.c_str(), stdout);
        std::fflush(stdout);
        // Taking the maximum works because the exit codes rise with severity: a diverged file (1)
        // followed by a verified one (0) leaves 1, and a refused one (2) outranks both.
        worst = std::max(worst, ExitCodeOf(report.verdict));
    }
    return worst;
}
