// velkora-board: the world leaderboard server. Parses its command line, opens the store,
// finds the verifier, serves HTTP until SIGINT or SIGTERM, and drops long-expired tickets
// while it runs.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "BoardOptions.hpp"
#include "ReplayBound.hpp"
#include "SqlBoardStore.hpp"

namespace {

namespace fs = std::filesystem;

// Differs from the 1 RunBoard returns, so a script can tell a bad command line from a failed
// start.
constexpr int kUsageError = 64;
constexpr int kPruneEverySeconds = 600;

// A board with no verifier still serves its pages and tickets; no run can count.
class MissingVerifier final : public ReplayVerifier {
public:
    Verification Verify(const std::vector<unsigned char>&) override {
        return Verification{VerificationRun::Unavailable, {}, "this board has no verifier"};
    }
};

// Wall-clock time since the Unix epoch, comparable across restarts as a steady clock's would not
// be; it can jump when the system time is set.
std::int64_t SystemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The regular-file test matters because a folder can pass X_OK too. With the error code, a missing
// path gives false instead of throwing.
bool IsProgram(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// velkora-verify beside this program (installed together), then the one this build made,
// then on PATH.
std::string FindVerifier() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && IsProgram(self.parent_path() / "velkora-verify"))
        return (self.parent_path() / "velkora-verify").string();
    const fs::path built = VELKORA_BOARD_BUILT_VERIFIER;
    if (!built.empty() && IsProgram(built)) return built.string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    // For "/a::/b" the loop takes 0 to 2, skips the empty entry at 3, takes 4 to 6, then stops as
    // start becomes 7, past the size of 6. An unset PATH makes one pass that finds nothing.
    for (std::size_t start = 0; start <= folders.size();) {
        // The minimum turns npos, after the last colon, into the end of the text.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / "velkora-verify";
        if (end > start && IsProgram(candidate)) return candidate.string();
        start = end + 1;
    }
    return {};
}

BoardOptions BuildDefaults() {
    BoardOptions defaults;
    defaults.board.policy.gameVersion = VELKORA_BOARD_GAME_VERSION;
    defaults.http.mostReplayBytes = LongestReplayFileBytes();
    // hardware_concurrency may return 0 when the count is unknown; at least one verifier must be
    // able to run.
    defaults.verifier.atOnce = std::max(1u, std::thread::hardware_concurrency());
    return defaults;
}

// Replays that waited for a verifier when the board last stopped are of no use now.
std::string PrepareScratchFolder(const fs::path& data) {
    const fs::path scratch = data / "scratch";
    std::error_code error;
    // A failed removal is ignored, but a failure to create the folder throws and RunBoard gives
    // up. Whatever is put in scratch is lost at the next start.
    fs::remove_all(scratch, error);
    fs::create_directories(scratch);
    return scratch.string();
}

// Never returns null, so RunBoard can dereference the result. A program named in the options is
// used or refused: a wrong path does not fall back to the search.
std::unique_ptr<ReplayVerifier> MakeVerifier(BoardOptions& options) {
    std::string program =
        options.verifierProgram.empty() ? FindVerifier() : options.verifierProgram;
    if (program.empty() || !IsProgram(program)) {
        std::fprintf(stderr,
                     "board: no velkora-verify found%s: runs cannot be ranked until one is given\n",
                     options.verifierProgram.empty() ? "" : (" at " + program).c_str());
        return std::make_unique<MissingVerifier>();
    }
    std::fprintf(stderr, "board: verifying with %s, %d at once\n", program.c_str(),
                 options.verifier.atOnce);
    return std::make_unique<ChildProcessVerifier>(program, options.verifier);
}

bool Bind(httplib::Server& server, BoardOptions& options) {
    if (options.port == 0) {
        // Port 0 lets the system choose; the choice is written back so the listening line shows
        // the real port. A failed bind gives a negative number, hence false.
        options.port = server.bind_to_any_port(options.address);
        return options.port > 0;
    }
    return server.bind_to_port(options.address, options.port);
}

// Waits for SIGINT or SIGTERM, pruning expired tickets meanwhile.
void ServeUntilAskedToStop(BoardService& service, const sigset_t& stopSignals) {
    for (;;) {
        const timespec wait{kPruneEverySeconds, 0};
        // Returns the signal, or -1 when the wait runs out or is interrupted, and then tickets are
        // pruned. This relies on main having blocked both signals. A stop request ends the wait at
        // once, without waiting out the 600 seconds.
        const int signal = sigtimedwait(&stopSignals, nullptr, &wait);
        if (signal == SIGINT || signal == SIGTERM) return;
        // An exception escaping here would unwind RunBoard with its listener thread still
        // joinable, which ends the process. A failed pruning is tried again after the next wait.
        try {
            if (const std::int64_t pruned = service.PruneTickets())
                std::fprintf(stderr, "board: dropped %lld expired tickets\n",
                             static_cast<long long>(pruned));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "board: could not drop expired tickets: %s\n", error.what());
        }
    }
}

// Takes its own copy of the options, since it fills in the scratch folder and Bind may set the
// port. Locals are destroyed in reverse order, so the store and the verifier outlast the service
// built on them.
int RunBoard(BoardOptions options, const sigset_t& stopSignals) {
    std::unique_ptr<BoardStore> store;
    std::string scratch;
    try {
        fs::create_directories(options.dataFolder);
        // Must come before MakeVerifier, which hands options.verifier, scratch folder included, to
        // the child-process verifier.
        options.verifier.scratchFolder = PrepareScratchFolder(options.dataFolder);
        store = OpenBoardStore(options.database, options.dataFolder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "board: cannot open the store: %s\n", error.what());
        return 1;
    }
    std::unique_ptr<ReplayVerifier> verifier = MakeVerifier(options);
    BoardService service(*store, *verifier, options.board, SystemClockMs);
    httplib::Server server;
    BoardRoutes routes(service, options.http);
    routes.Install(server);
    // Bound on this thread, before the listener starts, so a port in use ends the start with an
    // exit code and the port is known when printed.
    if (!Bind(server, options)) {
        std::fprintf(stderr, "board: cannot listen on %s:%d\n", options.address.c_str(),
                     options.port);
        return 1;
    }
    std::thread listener([&server] { server.listen_after_bind(); });
    std::printf("board: listening on http://%s:%d/ (store: %s)\n", options.address.c_str(),
                options.port, store->Kind().c_str());
    // Output to a pipe or file is buffered in blocks; without the flush, a program waiting for
    // this line might not see it.
    std::fflush(stdout);
    ServeUntilAskedToStop(service, stopSignals);
    // stop makes listen_after_bind return, which lets join finish; the thread must be joined
    // before it is destroyed.
    server.stop();
    listener.join();
    std::fprintf(stderr, "board: stopped\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The defaults go in first, so what the command line sets replaces them.
    const ParsedOptions parsed =
        ParseBoardOptions(std::vector<std::string>(argv + 1, argv + argc), BuildDefaults());
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "velkora-board: %s\n%s", parsed.error.c_str(), BoardUsage().c_str());
        return kUsageError;
    }
    if (parsed.options.help) {
        std::printf("%s", BoardUsage().c_str());
        return 0;
    }
    // Every thread started from here on leaves SIGINT and SIGTERM to the main thread's wait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the other side has closed would otherwise kill the whole board;
    // ignored, the write just fails with EPIPE.
    signal(SIGPIPE, SIG_IGN);
    return RunBoard(parsed.options, stopSignals);
}
