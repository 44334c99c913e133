// The one door through which the board asks whether a replay is true: the replay's bytes
// in, what the simulation reached out. The board's rules read only this report, so the
// real verifier (a velkora-verify child process) and the tests' doubles are interchangeable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ReplayVerdict { Verified, Diverged, Refused };

// What re-playing a run from its file showed. Every figure is the simulation's own, never
// what the file claims.
struct ReplayReport {
    ReplayVerdict verdict = ReplayVerdict::Refused;
    std::string reason;          // why it diverged or was refused; empty when verified
    std::int32_t score = 0;      // the score the simulation reached
    std::int32_t frames = 0;     // frames simulated
    double seconds = 0.0;        // simulated time: the sum of the recorded frame times
    std::uint32_t seed = 0;      // the seed the run was recorded with
    std::string version;         // the game version the file names
    std::string digest;          // 16 lowercase hex digits: a digest of the end state
    double pausedSeconds = 0.0;  // how long the run stood paused
    float shortestFrame = 0.0f;  // the shortest and longest recorded frame times
    float longestFrame = 0.0f;
    bool standardStart = false;  // the run starts from the standard start for its seed
};

// Whether the verification itself could be carried out. A report is only as good as the
// run that made it: a verifier that could not be started is the board's trouble, and the
// player may try again; one that ran past its limits was beaten by the file.
enum class VerificationRun { Completed, OverLimits, Unavailable };

struct Verification {
    VerificationRun run = VerificationRun::Unavailable;
    ReplayReport report;  // meaningful when run is Completed
    std::string problem;  // what went wrong otherwise, for the log and the reply
};

class ReplayVerifier {
public:
    virtual ~ReplayVerifier() = default;
    // Safe to call from several request threads at once: an implementation bounds how many
    // verifications run together and makes the rest wait their turn.
    virtual Verification Verify(const std::vector<unsigned char>& replay) = 0;
};
