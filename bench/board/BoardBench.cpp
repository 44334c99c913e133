// The board's load benchmark, in two parts the bench/board/run script puts together:
//   fill DATABASE DATA_FOLDER RUNS      a store holding RUNS runs, one per player P0, P1...,
//                                       written in one transaction (not through the API)
//   submit PORT SECONDS CLIENTS BURN_MS clients taking tickets and submitting runs that the
//                                       fake verifier answers after BURN_MS of busy CPU;
//                                       prints the runs accepted per second
// Reads are driven by wrk (Debian's wrk) at the same time, from the script.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "PostgresConnection.hpp"
#include "ReplayReportJson.hpp"
#include "Secrets.hpp"
#include "SqlBoardStore.hpp"
#include "SqliteConnection.hpp"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kFilledAtMs = 1'700'000'000'000;

std::unique_ptr<SqlConnection> Connect(const std::string& database, const std::string& folder) {
    if (database.rfind("postgresql://", 0) == 0)
        return std::make_unique<PostgresConnection>(database);
    return std::make_unique<SqliteConnection>(folder + "/" + database);
}

int Fill(const std::string& database, const std::string& folder, int runs) {
    OpenBoardStore(database, folder);  // the schema
    auto db = Connect(database, folder);
    const SqlStatement ticket{"b_ticket",
                              "INSERT INTO tickets (id, seed, issued_at, expires_at, claimed_at, "
                              "run_id) VALUES (?, 1, ?, ?, ?, ?)"};
    const SqlStatement player{
        "b_player",
        "INSERT INTO players (name_key, name, key_hash, created_at) VALUES (?, ?, ?, ?)"};
    const SqlStatement run{"b_run",
                           "INSERT INTO runs (name_key, score, frames, seconds, seed, version, "
                           "digest, file_hash, ticket, submitted_at) VALUES (?, ?, 3600, 60.0, 1, "
                           "'1.0.0', '0123456789abcdef', ?, ?, ?) RETURNING id"};
    const SqlStatement replay{"b_replay", "INSERT INTO replays (run_id, bytes) VALUES (?, ?)"};
    const SqlStatement best{"b_best",
                            "INSERT INTO bests (name_key, run_id, score) VALUES (?, ?, ?)"};
    const std::string keyHash = Sha256Hex("bench");
    const SqlBlob bytes(2048, 0x5a);
    db->Begin();
    std::uint32_t state = 12345;
    for (int i = 0; i < runs; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%06d", i);
        const std::string ticketId = NewTicketId();
        state = state * 1664525u + 1013904223u;
        const std::int64_t score = 10 * (state >> 16);
        db->Run(player, {name, name, keyHash, kFilledAtMs});
        const std::int64_t id =
            SqlInt(db->Run(run, {name, score, Sha256Hex(ticketId), ticketId, kFilledAtMs})
                       .rows.at(0)
                       .at(0));
        db->Run(ticket, {ticketId, kFilledAtMs, kFilledAtMs + 1000, kFilledAtMs + 500, id});
        db->Run(replay, {id, bytes});
        db->Run(best, {name, id, score});
    }
    db->Commit();
    std::printf("filled %d runs\n", runs);
    return 0;
}

bool SubmitOne(httplib::Client& client, const std::string& name, const std::string& key, int burnMs,
               int nonce) {
    const auto ticketReply = client.Post("/api/v1/tickets");
    if (!ticketReply || ticketReply->status != 201) return false;
    const Json ticket = Json::parse(ticketReply->body);
    ReplayReport report;
    report.verdict = ReplayVerdict::Verified;
    report.score = 1000 + nonce;
    report.frames = 60;
    report.seconds = 1.0;
    report.seed = ticket["seed"].get<std::uint32_t>();
    report.version = "1.0.0";
    report.digest = "0123456789abcdef";
    report.shortestFrame = 1.0f / 70.0f;
    report.longestFrame = 1.0f / 50.0f;
    report.standardStart = true;
    const std::string replay = Json{
        {"report", Json::parse(ReplayReportToJson(report, ""))},
        {"burn_ms", burnMs},
        {"nonce", nonce}}.dump();
    const httplib::Headers headers{{"X-Player-Name", name}, {"X-Player-Key", key}};
    const auto reply =
        client.Post(("/api/v1/runs?ticket=" + ticket["ticket"].get<std::string>()).c_str(), headers,
                    replay, "application/octet-stream");
    if (reply && reply->status == 201) return true;
    static std::atomic<int> told{0};
    if (told++ < 3)
        std::fprintf(stderr, "refused: %s\n",
                     reply ? reply->body.c_str() : httplib::to_string(reply.error()).c_str());
    return false;
}

int Submit(int port, int seconds, int clients, int burnMs) {
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(60, 0);
            client.set_tcp_nodelay(true);
            const std::string name = "BENCH" + std::to_string(c);
            const std::string key = Sha256Hex("the bench's key for " + name);
            for (int i = 0; Clock::now() < until; ++i) {
                if (SubmitOne(client, name, key, burnMs, c * 1000000 + i))
                    ++accepted;
                else
                    ++refused;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("submissions: %d accepted, %d refused in %.1f s: %.1f verified runs/s\n",
                accepted.load(), refused.load(), elapsed, accepted / elapsed);
    return refused == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "fill")
        return Fill(args[1], args[2], std::atoi(args[3].c_str()));
    if (args.size() == 5 && args[0] == "submit")
        return Submit(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()),
                      std::atoi(args[3].c_str()), std::atoi(args[4].c_str()));
    std::fprintf(stderr,
                 "usage: %s fill DATABASE FOLDER RUNS | submit PORT SECONDS CLIENTS BURN_MS\n",
                 argv[0]);
    return 64;
}
