// The verifier: re-plays a replay file with no window, sound or assets and says whether the
// run it records is the run the game plays from its start and input. What it reports is
// what the simulation reached, never what the file claims. The leaderboard server ranks a
// run only on its word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class Verdict { Verified, Diverged, Refused };

struct VerificationReport {
    Verdict verdict = Verdict::Refused;
    std::string reason;          // why it diverged or was refused; empty when verified
    std::int32_t score = 0;      // the score the simulation reached
    std::int32_t frames = 0;     // frames simulated
    double seconds = 0.0;        // simulated time: the sum of the frame times simulated
    std::uint32_t seed = 0;      // the run's seed, as recorded
    std::string version;         // the game version the file names
    std::string digest;          // 16 lowercase hex digits: the world at the run's end
    double pausedSeconds = 0.0;  // how long the run stood paused, as recorded
    float shortestFrame = 0.0f;  // the shortest and longest recorded frame times
    float longestFrame = 0.0f;
    bool standardStart = false;  // the run starts from StandardRunStart(seed)
};

// Not thread-safe: the simulation uses process-wide state (raylib's random generator, the
// frame's input and time). One call at a time per process. Every call starts from the same
// state, so a file gets the same report whatever was verified before it.
VerificationReport VerifyReplay(const unsigned char* bytes, std::size_t size);

// "verified", "diverged" or "refused".
const char* VerdictName(Verdict verdict);
// The report as one line of JSON, naming `file`.
std::string ReportJson(const VerificationReport& report, const std::string& file);
// The report as lines for a person to read.
std::string ReportText(const VerificationReport& report, const std::string& file);

// The command `velkora-verify [--json] FILE...`: one report per file on standard output.
// Exits 0 when every file verified, 1 when the worst was a divergence, 2 when one was
// refused, 64 when the command line is wrong.
int RunVerifierCommand(int argc, char** argv);

inline constexpr int kExitVerified = 0;
inline constexpr int kExitDiverged = 1;
inline constexpr int kExitRefused = 2;
inline constexpr int kExitUsage = 64;
