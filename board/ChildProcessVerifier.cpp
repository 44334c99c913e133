#include "ChildProcessVerifier.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "ReplayReportJson.hpp"

namespace {

// One JSON line is a few hundred bytes; a child that writes more is not velkora-verify.
constexpr std::size_t kMostOutputBytes = 64 * 1024;
constexpr int kExecFailed = 127;

using Clock = std::chrono::steady_clock;

Verification Unavailable(std::string problem) {
    return Verification{VerificationRun::Unavailable, {}, std::move(problem)};
}

Verification OverLimits(std::string problem) {
    return Verification{VerificationRun::OverLimits, {}, std::move(problem)};
}

// A replay written to a file of its own for the child, removed when this goes.
class ScratchFile {
public:
    ScratchFile(const std::string& folder, const std::vector<unsigned char>& bytes) {
        std::string pattern = folder + "/velkora-board-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkstemp(name.data());
        if (fd < 0) return;
        path = name.data();
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0 && errno != EINTR) break;
            if (n > 0) written += static_cast<std::size_t>(n);
        }
        whole = written == bytes.size();
        close(fd);
    }
    ~ScratchFile() {
        if (!path.empty()) unlink(path.c_str());
    }
    bool Ready() const { return whole; }
    const std::string& Path() const { return path; }

private:
    std::string path;
    bool whole = false;
};

// The child's limits are set by util-linux's prlimit, which then becomes velkora-verify:
// the limits hold from its first instruction, and the board starts the child with
// posix_spawn, which neither copies the board's memory nor makes its pages copy-on-write
// (a fork would, and every request thread would then fault on its next write).
constexpr const char* kPrlimit = "/usr/bin/prlimit";

std::vector<std::string> ChildCommand(const std::string& program, const std::string& file,
                                      const ChildVerifierLimits& limits) {
    const auto cpuSeconds = limits.longestRun.count() / 1000 + 1;
    std::vector<std::string> command = {kPrlimit, "--core=0",
                                        "--cpu=" + std::to_string(cpuSeconds)};
    if (limits.mostMemoryBytes > 0)
        command.push_back("--as=" + std::to_string(limits.mostMemoryBytes));
    for (const char* part : {"--", program.c_str(), "--json", file.c_str()})
        command.emplace_back(part);
    return command;
}

// Starts `command` with its output on `outputFd`, nothing on its input and error, and none
// of the board's files open (its listening socket, clients' connections, the database).
pid_t Spawn(std::vector<std::string> command, int outputFd) {
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = -1;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

struct ChildEnd {
    std::string output;
    int status = 0;
    bool outOfTime = false;
    bool tooTalkative = false;
};

// Reads the child's output until it closes it or its time is up, then reaps it.
ChildEnd CollectChild(pid_t child, int outputFd, Clock::time_point deadline) {
    ChildEnd end;
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            end.outOfTime = true;
            break;
        }
        pollfd wait{outputFd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = read(outputFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        end.output.append(buffer, static_cast<std::size_t>(n));
        if (end.output.size() > kMostOutputBytes) {
            end.tooTalkative = true;
            break;
        }
    }
    if (end.outOfTime || end.tooTalkative) kill(child, SIGKILL);
    while (waitpid(child, &end.status, 0) < 0 && errno == EINTR) {
    }
    return end;
}

Verification Interpret(const ChildEnd& end, const ChildVerifierLimits& limits) {
    if (end.outOfTime)
        return OverLimits("the verification ran past " +
                          std::to_string(limits.longestRun.count() / 1000.0).substr(0, 4) + " s");
    if (end.tooTalkative) return Unavailable("the verifier wrote more than a report");
    if (WIFSIGNALED(end.status)) {
        // Killed for its CPU time or its memory, or crashed by what the file made it do.
        return OverLimits(std::string("the verifier stopped on signal ") +
                          strsignal(WTERMSIG(end.status)));
    }
    const int status = WEXITSTATUS(end.status);
    if (status == kExecFailed && end.output.empty())
        return Unavailable("the verifier could not be started");
    const std::string line = end.output.substr(0, end.output.find('\n'));
    Parsed<ReplayReport> report = ParseReplayReportJson(line);
    if (!report.value) {
        // Out of memory inside the child shows as a failed run with no report.
        if (status != 0 && status != 1 && status != 2 && line.empty())
            return OverLimits("the verifier failed with status " + std::to_string(status));
        return Unavailable(report.error);
    }
    if (ExitCodeOf(report.value->verdict) != status)
        return Unavailable("the verifier's exit status does not match its report");
    return Verification{VerificationRun::Completed, std::move(*report.value), {}};
}

}  // namespace

ChildProcessVerifier::ChildProcessVerifier(std::string program, ChildVerifierLimits limits)
    : program(std::move(program)), limits(std::move(limits)) {}

Verification ChildProcessVerifier::Verify(const std::vector<unsigned char>& replay) {
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!turnFreed.wait_for(lock, limits.longestWait,
                                [this] { return running < limits.atOnce; }))
            return Unavailable("every verifier is busy");
        ++running;
    }
    Verification verification = VerifyInChild(replay);
    {
        std::lock_guard<std::mutex> lock(mutex);
        --running;
    }
    turnFreed.notify_one();
    return verification;
}

Verification ChildProcessVerifier::VerifyInChild(const std::vector<unsigned char>& replay) {
    const ScratchFile file(limits.scratchFolder, replay);
    if (!file.Ready()) return Unavailable("the replay could not be written for the verifier");
    if (access(program.c_str(), X_OK) != 0) return Unavailable("the verifier could not be started");
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return Unavailable("no pipe for the verifier");
    const Clock::time_point deadline = Clock::now() + limits.longestRun;
    const pid_t child = Spawn(ChildCommand(program, file.Path(), limits), pipeFds[1]);
    close(pipeFds[1]);
    if (child < 0) {
        close(pipeFds[0]);
        return Unavailable("the verifier could not be started");
    }
    const ChildEnd end = CollectChild(child, pipeFds[0], deadline);
    close(pipeFds[0]);
    return Interpret(end, limits);
}
