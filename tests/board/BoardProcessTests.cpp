// The real velkora-board program over real HTTP on loopback, verifying through a child
// process (the fake velkora-verify): it starts, ranks a run, stops on SIGTERM, and when it
// is killed with SIGKILL in the middle of submissions and started again, every run it had
// accepted is there whole, nothing is half-written and no ticket has counted twice. And
// once with the real velkora-verify, on real replay files.
// The store is SQLite, or PostgreSQL when VELKORA_BOARD_TEST_POSTGRES names a server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "BoardTestSupport.hpp"
#include "PostgresConnection.hpp"
#include "ReplayReportJson.hpp"
#include "SqliteConnection.hpp"

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// velkora-board started as a child: its port read from the line it prints once listening.
class BoardProcess {
public:
    BoardProcess(const std::string& dataFolder, const std::string& database,
                 const std::string& verifier = VELKORA_FAKE_VERIFY,
                 const std::vector<std::string>& moreOptions = {}) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> args = {VELKORA_BOARD_EXECUTABLE,
                                         "--port",
                                         "0",
                                         "--data",
                                         dataFolder,
                                         "--database",
                                         database,
                                         "--verifier",
                                         verifier,
                                         "--tickets-per-minute",
                                         "0",
                                         "--runs-per-minute",
                                         "0"};
        args.insert(args.end(), moreOptions.begin(), moreOptions.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        port = ReadPort(out[0]);
        close(out[0]);
    }
    ~BoardProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    int Port() const { return port; }
    // Ends it as SIGKILL does: no handler runs, nothing is flushed.
    void KillHard() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    int StopAndStatus() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

private:
    static int ReadPort(int fd) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (line.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd wait{fd, POLLIN, 0};
            if (poll(&wait, 1, 1000) <= 0) continue;
            char c[256];
            const ssize_t n = read(fd, c, sizeof c);
            if (n <= 0) break;
            line.append(c, static_cast<std::size_t>(n));
        }
        const std::size_t http = line.find("http://");
        const std::size_t colon = line.find(':', http + 7);
        if (line.rfind("board: listening on", 0) != 0 || http == std::string::npos ||
            colon == std::string::npos)
            throw std::runtime_error("the board did not start: " + line);
        return std::atoi(line.c_str() + colon + 1);
    }

    pid_t pid = -1;
    int port = 0;
};

// The bytes a client sends for a run: a script the fake verifier answers honestly.
std::string FakeReplay(std::uint32_t seed, std::int32_t score, int nonce) {
    ReplayReport report = HonestReport(seed);
    report.score = score;
    report.seconds = 1.0;
    report.frames = 60;
    return Json{{"report", Json::parse(ReplayReportToJson(report, ""))}, {"nonce", nonce}}.dump();
}

struct Accepted {
    std::int64_t id;
    std::int32_t score;
    std::string ticket;
    std::string replay;
};

class BoardProcessTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            database = EmptiedTestPostgres();
            if (database.empty()) GTEST_SKIP() << "no PostgreSQL: run through with_postgres.sh";
        } else {
            database = "board.sqlite";
        }
    }
    std::unique_ptr<BoardProcess> Start() {
        return std::make_unique<BoardProcess>(folder.Path().string(), database);
    }
    std::unique_ptr<SqlConnection> Connect() {
        if (GetParam() == "postgresql") return std::make_unique<PostgresConnection>(database);
        return std::make_unique<SqliteConnection>((folder.Path() / database).string());
    }

    PrivateFolder folder;
    std::string database;
};

// Takes a ticket and submits a run for it; the accepted run, or nothing.
std::optional<Accepted> PlayOneRun(httplib::Client& client, const TestPlayer& player,
                                   std::int32_t score, int nonce) {
    const auto ticketReply = client.Post("/api/v1/tickets");
    if (!ticketReply || ticketReply->status != 201) return std::nullopt;
    const Json ticket = Json::parse(ticketReply->body);
    const std::string replay = FakeReplay(ticket["seed"].get<std::uint32_t>(), score, nonce);
    const httplib::Headers headers{{"X-Player-Name", player.name}, {"X-Player-Key", player.key}};
    const std::string path = "/api/v1/runs?ticket=" + ticket["ticket"].get<std::string>();
    const auto reply = client.Post(path.c_str(), headers, replay, "application/octet-stream");
    if (!reply || reply->status != 201) {
        std::fprintf(stderr, "not accepted: %s\n",
                     reply ? reply->body.c_str() : httplib::to_string(reply.error()).c_str());
        return std::nullopt;
    }
    const Json counted = Json::parse(reply->body);
    EXPECT_EQ(counted["score"], score);
    return Accepted{counted["id"].get<std::int64_t>(), score, ticket["ticket"].get<std::string>(),
                    replay};
}

TEST_P(BoardProcessTest, TheBoardRanksARunAndStopsCleanlyOnSigterm) {
    auto board = Start();
    httplib::Client client("127.0.0.1", board->Port());
    const auto health = client.Get("/api/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(Json::parse(health->body)["store"], GetParam());
    const std::optional<Accepted> run = PlayOneRun(client, NewPlayer("FIRST"), 4321, 0);
    ASSERT_TRUE(run);
    const auto top = client.Get("/api/v1/top?n=1");
    EXPECT_EQ(Json::parse(top->body)[0]["score"], 4321);
    const int status = board->StopAndStatus();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_P(BoardProcessTest, AKilledBoardKeepsEveryAcceptedRunWholeAndNoTicketTwice) {
    auto board = Start();
    constexpr int kClients = 6;
    constexpr int kAcceptedBeforeTheKill = 24;
    std::mutex mutex;
    std::vector<Accepted> accepted;
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c, port = board->Port()] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(10, 0);
            const TestPlayer player = NewPlayer("PILOT" + std::to_string(c));
            for (int i = 0; i < 200 && !killed; ++i) {
                if (auto run = PlayOneRun(client, player, 100 * c + i, c * 1000 + i)) {
                    std::lock_guard<std::mutex> lock(mutex);
                    accepted.push_back(*run);
                }
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (accepted.size() >= kAcceptedBeforeTheKill) break;
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(5ms);
    }
    board->KillHard();
    killed = true;
    for (std::thread& client : clients) client.join();
    ASSERT_GE(accepted.size(), kAcceptedBeforeTheKill) << "too few runs accepted before the kill";

    board = Start();
    httplib::Client client("127.0.0.1", board->Port());
    for (const Accepted& run : accepted) {
        SCOPED_TRACE(run.id);
        const auto summary = client.Get(("/api/v1/runs/" + std::to_string(run.id)).c_str());
        ASSERT_TRUE(summary);
        ASSERT_EQ(summary->status, 200);
        EXPECT_EQ(Json::parse(summary->body)["score"], run.score);
        EXPECT_EQ(client.Get(("/api/v1/runs/" + std::to_string(run.id) + "/replay").c_str())->body,
                  run.replay);
        const httplib::Headers headers{{"X-Player-Name", "LATECOMER"},
                                       {"X-Player-Key", std::string(40, 'L')}};
        const auto again = client.Post(("/api/v1/runs?ticket=" + run.ticket).c_str(), headers,
                                       run.replay + " ", "application/octet-stream");
        EXPECT_EQ(again->status, 409) << again->body;
    }
    // Nothing half-written: every run has its file and spent exactly its own ticket, and
    // every best is its player's highest run.
    auto db = Connect();
    const auto count = [&](const char* name, const char* text) {
        return SqlInt(db->Run(SqlStatement{name, text}, {}).rows.at(0).at(0));
    };
    EXPECT_EQ(count("orphans",
                    "SELECT COUNT(*) FROM runs r LEFT JOIN replays p ON p.run_id = r.id"
                    " WHERE p.run_id IS NULL"),
              0);
    EXPECT_EQ(count("unspent",
                    "SELECT COUNT(*) FROM runs r LEFT JOIN tickets t ON t.id = r.ticket"
                    " WHERE t.run_id IS NULL OR t.run_id <> r.id"),
              0);
    EXPECT_EQ(count("twice",
                    "SELECT COUNT(*) FROM (SELECT ticket FROM runs GROUP BY ticket"
                    " HAVING COUNT(*) > 1) AS t"),
              0);
    EXPECT_EQ(count("stale_bests",
                    "SELECT COUNT(*) FROM bests b WHERE b.score <>"
                    " (SELECT MAX(score) FROM runs r WHERE r.name_key = b.name_key)"),
              0);
    EXPECT_GE(count("runs", "SELECT COUNT(*) FROM runs"),
              static_cast<std::int64_t>(accepted.size()));
    if (GetParam() == "sqlite") {
        EXPECT_EQ(
            SqlText(db->Run(SqlStatement{"check", "PRAGMA integrity_check"}, {}).rows.at(0).at(0)),
            "ok");
    }
    // And the board goes on counting runs after its restart.
    EXPECT_TRUE(PlayOneRun(client, NewPlayer("AFTER"), 5, 99999));
}

// The real velkora-verify as the board's child: what it reports on a real replay file is
// what the board reads and judges, a forged start and a damaged file refused for what they
// are, never for a report the board failed to read.
TEST(BoardWithTheRealVerifier, JudgesWhatTheVerifierReportsOnRealFiles) {
    PrivateFolder folder;
    // A sanitizer's shadow memory would not fit the verifier's usual address-space limit.
    BoardProcess board(folder.Path().string(), "board.sqlite", VELKORA_REAL_VERIFY,
                       {"--verifier-memory-mb", "0"});
    httplib::Client client("127.0.0.1", board.Port());
    client.set_read_timeout(60, 0);
    std::ifstream file(VELKORA_CORPUS_RUN, std::ios::binary);
    const std::string corpusRun((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
    ASSERT_GT(corpusRun.size(), 1000u);
    const TestPlayer player = NewPlayer("REAL");
    const httplib::Headers headers{{"X-Player-Name", player.name}, {"X-Player-Key", player.key}};
    const struct {
        std::string replay;
        std::string reason;
    } cases[] = {
        // Played in the game from its own seed and world, not from a ticket's.
        {corpusRun, "standard start"},
        {corpusRun.substr(0, corpusRun.size() / 2), "cut short"},
    };
    for (const auto& forged : cases) {
        SCOPED_TRACE(forged.reason);
        const auto ticket = client.Post("/api/v1/tickets");
        ASSERT_TRUE(ticket);
        const std::string path =
            "/api/v1/runs?ticket=" + Json::parse(ticket->body)["ticket"].get<std::string>();
        const auto reply =
            client.Post(path.c_str(), headers, forged.replay, "application/octet-stream");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 422) << reply->body;
        EXPECT_NE(Json::parse(reply->body)["error"].get<std::string>().find(forged.reason),
                  std::string::npos)
            << reply->body;
    }
    EXPECT_EQ(client.Get("/api/v1/top?n=10")->body, "[]");
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardProcessTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
