// What the verifier says of a replay file, as velkora-verify reports it and the leaderboard
// server reads it back from the child it runs: one definition for both sides.
#pragma once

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

// velkora-verify's exit codes: its worst verdict, or a wrong command line.
inline constexpr int kExitVerified = 0;
inline constexpr int kExitDiverged = 1;
inline constexpr int kExitRefused = 2;
inline constexpr int kExitUsage = 64;

inline int ExitCodeOf(Verdict verdict) {
    switch (verdict) {
        case Verdict::Verified:
            return kExitVerified;
        case Verdict::Diverged:
            return kExitDiverged;
        case Verdict::Refused:
            break;
    }
    return kExitRefused;
}

// "verified", "diverged" or "refused".
inline const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Verified:
            return "verified";
        case Verdict::Diverged:
            return "diverged";
        case Verdict::Refused:
            break;
    }
    return "refused";
}
