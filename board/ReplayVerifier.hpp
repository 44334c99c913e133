// The one door through which the board asks whether a replay is true: the replay's bytes
// in, what the simulation reached out. The board's rules read only this report, so the
// real verifier (a velkora-verify child process) and the tests' doubles are interchangeable.
#pragma once

#include <string>
#include <vector>

#include "simulation/VerificationReport.hpp"

// The report is the one velkora-verify writes: the board reads the same fields back.
using ReplayVerdict = Verdict;
using ReplayReport = VerificationReport;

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
