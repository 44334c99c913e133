#include "BoardTestSupport.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "PostgresConnection.hpp"
#include "Secrets.hpp"
#include "SqlBoardStore.hpp"

PrivateFolder::PrivateFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velkora-board-test.XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

PrivateFolder::~PrivateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string EmptiedTestPostgres() {
    const char* address = std::getenv("VELKORA_BOARD_TEST_POSTGRES");
    if (!address || !*address) return "";
    PostgresConnection(address).Execute(
        "DROP TABLE IF EXISTS bests, replays, runs, players, tickets CASCADE");
    return address;
}

ReplayReport HonestReport(std::uint32_t seed) {
    ReplayReport report;
    report.verdict = ReplayVerdict::Verified;
    report.score = 1230;
    report.frames = 3600;
    report.seconds = 60.0;
    report.seed = seed;
    report.version = kBoardVersion;
    report.digest = "0123456789abcdef";
    report.shortestFrame = 1.0f / 75.0f;
    report.longestFrame = 1.0f / 45.0f;
    report.standardStart = true;
    return report;
}

Verification ScriptedVerifier::Verify(const std::vector<unsigned char>& replay) {
    ++calls;
    std::lock_guard<std::mutex> lock(mutex);
    last = replay;
    return answer;
}

void ScriptedVerifier::Answer(Verification next) {
    std::lock_guard<std::mutex> lock(mutex);
    answer = std::move(next);
}

std::vector<unsigned char> ScriptedVerifier::LastReplay() {
    std::lock_guard<std::mutex> lock(mutex);
    return last;
}

TestPlayer NewPlayer(const std::string& name) {
    return TestPlayer{name, NewTicketId() + NewTicketId()};
}

BoardSettings TestBoard::RelaxedSettings() {
    BoardSettings settings;
    settings.policy.gameVersion = kBoardVersion;
    settings.tickets = RateLimit{0.0, 0.0};
    settings.submissions = RateLimit{0.0, 0.0};
    settings.names = RateLimit{0.0, 0.0};
    return settings;
}

TestBoard::TestBoard(BoardSettings settings, HttpSettings http) {
    store = OpenBoardStore("board.sqlite", folder.Path().string());
    service = std::make_unique<BoardService>(*store, verifier, std::move(settings),
                                             [this] { return nowMs.load(); });
    if (http.mostReplayBytes == 0) http.mostReplayBytes = 1 << 20;
    http.threads = 8;
    routes = std::make_unique<BoardRoutes>(*service, http);
    routes->Install(server);
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("no free port on 127.0.0.1");
    // Bound means listening: connections wait in the backlog until the loop takes them.
    listener = std::thread([this] { server.listen_after_bind(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(30, 0);
}

TestBoard::~TestBoard() {
    // A connection the client keeps open would hold the server's thread until it times out.
    client->stop();
    server.stop();
    listener.join();
}

std::pair<std::string, std::uint32_t> TestBoard::TakeTicket() {
    const httplib::Result reply = client->Post("/api/v1/tickets");
    if (!reply || reply->status != 201) {
        ADD_FAILURE() << "no ticket: " << (reply ? reply->body : httplib::to_string(reply.error()));
        return {};
    }
    const auto body = nlohmann::json::parse(reply->body);
    return {body.at("ticket").get<std::string>(), body.at("seed").get<std::uint32_t>()};
}

httplib::Result TestBoard::Submit(const std::string& ticket, const TestPlayer& player,
                                  const std::string& replay) {
    const httplib::Headers headers{{"X-Player-Name", player.name}, {"X-Player-Key", player.key}};
    return client->Post(("/api/v1/runs?ticket=" + ticket).c_str(), headers, replay,
                        "application/octet-stream");
}

httplib::Result TestBoard::SubmitHonestRun(const TestPlayer& player, std::int32_t score,
                                           const std::string& replay) {
    const auto [ticket, seed] = TakeTicket();
    ReplayReport report = HonestReport(seed);
    report.score = score;
    verifier.AnswerReport(report);
    AdvanceSeconds(61.0);
    return Submit(ticket, player, replay);
}
