// The verifier: re-plays a replay file with no window, sound or assets and says whether the
// run it records is the run the game plays from its start and input. What it reports is
// what the simulation reached, never what the file claims. The leaderboard server ranks a
// run only on its word.
#pragma once

#include <cstddef>
#include <string>

#include "simulation/VerificationReport.hpp"

// Not thread-safe: the simulation uses process-wide state (raylib's random generator, the
// frame's input and time). One call at a time per process. Every call starts from the same
// state, so a file gets the same report whatever was verified before it.
VerificationReport VerifyReplay(const unsigned char* bytes, std::size_t size);

// The report as one line of JSON, naming `file`.
std::string ReportJson(const VerificationReport& report, const std::string& file);
// The report as lines for a person to read.
std::string ReportText(const VerificationReport& report, const std::string& file);

// The command `velkora-verify [--json] FILE...`: one report per file on standard output.
// Exits 0 when every file verified, 1 when the worst was a divergence, 2 when one was
// refused, 64 when the command line is wrong.
int RunVerifierCommand(int argc, char** argv);
