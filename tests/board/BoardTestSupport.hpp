// What the board's tests share: a private folder, an honest verifier report for a ticket,
// a verifier double that answers what the test scripted, and a whole board (service,
// routes, SQLite store) listening on a free loopback port with a clock the test moves.
#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BoardService.hpp"
#include "HttpApi.hpp"
#include "ReplayVerifier.hpp"

// A folder of the test's own under $TMPDIR, removed with everything in it.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

inline constexpr const char* kBoardVersion = VELKORA_VERSION;

// The PostgreSQL server with_postgres.sh started for the test, emptied of every board table;
// empty when the test runs without one.
std::string EmptiedTestPostgres();

// A minute-long run as an honest game records it, played with `seed`.
ReplayReport HonestReport(std::uint32_t seed);

// Answers every replay with the report the test set, and counts the calls.
class ScriptedVerifier final : public ReplayVerifier {
public:
    Verification Verify(const std::vector<unsigned char>& replay) override;

    void Answer(Verification next);
    void AnswerReport(ReplayReport report) {
        Answer(Verification{VerificationRun::Completed, std::move(report), {}});
    }
    int Calls() const { return calls; }
    std::vector<unsigned char> LastReplay();

private:
    std::mutex mutex;
    Verification answer;
    std::vector<unsigned char> last;
    std::atomic<int> calls{0};
};

// A player as the game would make one: a name and a random key.
struct TestPlayer {
    std::string name;
    std::string key;
};
TestPlayer NewPlayer(const std::string& name);

// A board on 127.0.0.1 with its store in a private folder, its verifier scripted and its
// clock in the test's hands (it starts at a fixed moment and moves only when told).
class TestBoard {
public:
    explicit TestBoard(BoardSettings settings = RelaxedSettings(), HttpSettings http = {});
    ~TestBoard();

    // Limits high enough that only a test of the limits meets them.
    static BoardSettings RelaxedSettings();

    httplib::Client& Client() { return *client; }
    ScriptedVerifier& Verifier() { return verifier; }
    BoardStore& Store() { return *store; }
    int Port() const { return port; }
    void AdvanceSeconds(double seconds) { nowMs += static_cast<std::int64_t>(seconds * 1000.0); }

    // POST /api/v1/tickets; the ticket and seed, or fails the test.
    std::pair<std::string, std::uint32_t> TakeTicket();
    httplib::Result Submit(const std::string& ticket, const TestPlayer& player,
                           const std::string& replay);
    // Takes a ticket, lets a minute pass, and submits an honest report's run for it.
    httplib::Result SubmitHonestRun(const TestPlayer& player, std::int32_t score,
                                    const std::string& replay);

private:
    PrivateFolder folder;
    std::unique_ptr<BoardStore> store;
    ScriptedVerifier verifier;
    std::atomic<std::int64_t> nowMs{1'800'000'000'000};
    std::unique_ptr<BoardService> service;
    std::unique_ptr<BoardRoutes> routes;
    httplib::Server server;
    std::thread listener;
    int port = 0;
    std::unique_ptr<httplib::Client> client;
};
