// The real verifier: velkora-verify --json run as a child process for each replay, under a
// time and memory limit, at most one per core at once. A file that crashes or stalls the
// simulation costs the board one child, never itself; a child beyond its limits is killed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "ReplayVerifier.hpp"

struct ChildVerifierLimits {
    // A three-minute run verifies in under 0.1 s and the longest a ticket allows in a few
    // seconds; a child still running after this was stalled by its file.
    std::chrono::milliseconds longestRun{20000};
    // Address space the child may map; 0 sets no limit (the sanitizer builds map terabytes
    // of shadow memory).
    std::uint64_t mostMemoryBytes = std::uint64_t{512} << 20;
    // Children running at once; the rest wait their turn, up to `longestWait`.
    int atOnce = 1;
    std::chrono::milliseconds longestWait{30000};
    // Where replay files wait for their child, deleted as soon as it ends.
    std::string scratchFolder = "/tmp";
};

class ChildProcessVerifier final : public ReplayVerifier {
public:
    ChildProcessVerifier(std::string program, ChildVerifierLimits limits);

    Verification Verify(const std::vector<unsigned char>& replay) override;

private:
    Verification VerifyInChild(const std::vector<unsigned char>& replay);

    std::string program;
    ChildVerifierLimits limits;
    std::mutex mutex;
    std::condition_variable turnFreed;
    int running = 0;
};
