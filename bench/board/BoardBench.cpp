// The board's load benchmark, in two parts the bench/board/run script puts together:
//   fill DATABASE DATA_FOLDER RUNS      a store holding RUNS runs, one per player P0, P1...,
//                                       written in one transaction (not through the API)
//   submit PORT SECONDS CLIENTS BURN_MS clients taking tickets and submitting runs that the
//                                       fake verifier answers after BURN_MS of busy CPU;
//                                       prints the runs accepted per second
//   read PORT SECONDS READERS INTERVAL_MS PLAYERS
//                                       readers at a steady pace; prints p50 and p99
// Flat-out reads are driven by wrk (Debian's wrk), from the script.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

// A fixed time in milliseconds, so the timestamps are the same in every filled store; a ticket's
// expiry and claim times are offsets from it.
constexpr std::int64_t kFilledAtMs = 1'700'000'000'000;

// Looking for the prefix at position 0 only tells a PostgreSQL URL from a file name. Anything else
// is a SQLite file inside the folder: "bench.db" with folder "data" opens "data/bench.db".
std::unique_ptr<SqlConnection> Connect(const std::string& database, const std::string& folder) {
    if (database.rfind("postgresql://", 0) == 0)
        return std::make_unique<PostgresConnection>(database);
    return std::make_unique<SqliteConnection>(folder + "/" + database);
}

int Fill(const std::string& database, const std::string& folder, int runs) {
    // Must come before the inserts below, which need the tables. The result is dropped, and the
    // rows go through a connection of their own.
    OpenBoardStore(database, folder);  // the schema
    auto db = Connect(database, folder);
    // Values are bound in the order of the question marks, here id, issued_at, expires_at,
    // claimed_at and run_id; the seed is the literal 1.
    const SqlStatement ticket{"b_ticket",
                              "INSERT INTO tickets (id, seed, issued_at, expires_at, claimed_at, "
                              "run_id) VALUES (?, 1, ?, ?, ?, ?)"};
    const SqlStatement player{
        "b_player",
        "INSERT INTO players (name_key, name, key_hash, created_at) VALUES (?, ?, ?, ?)"};
    // RETURNING hands back the id the database gave the run, which the ticket, replay and best
    // rows then refer to.
    const SqlStatement run{"b_run",
                           "INSERT INTO runs (name_key, score, frames, seconds, seed, version, "
                           "digest, file_hash, ticket, submitted_at) VALUES (?, ?, 3600, 60.0, 1, "
                           "'1.0.0', '0123456789abcdef', ?, ?, ?) RETURNING id"};
    const SqlStatement replay{"b_replay", "INSERT INTO replays (run_id, bytes) VALUES (?, ?)"};
    const SqlStatement best{"b_best",
                            "INSERT INTO bests (name_key, run_id, score) VALUES (?, ?, ?)"};
    // Hashed once and shared, so all filled players have the same key.
    const std::string keyHash = Sha256Hex("bench");
    const SqlBlob bytes(2048, 0x5a);
    db->Begin();
    // A fixed start makes the sequence of scores the same on every fill.
    std::uint32_t state = 12345;
    for (int i = 0; i < runs; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%06d", i);
        const std::string ticketId = NewTicketId();
        state = state * 1664525u + 1013904223u;
        // The high 16 bits are used because the low bits of such a generator repeat in short
        // cycles. Scores are multiples of 10 from 0 to 655350; the first state is 87628868, which
        // gives 1337 and so a score of 13370.
        const std::int64_t score = 10 * (state >> 16);
        db->Run(player, {name, name, keyHash, kFilledAtMs});
        // The order matters: the player is written first, then the run, whose id the three later
        // inserts need. If no row comes back, at(0) throws and Commit is not reached.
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

// Takes one ticket and spends it on one run. Only a 201 to both requests counts as success; a
// failed connection leaves the reply empty and counts as a refusal.
bool SubmitOne(httplib::Client& client, const std::string& name, const std::string& key, int burnMs,
               int nonce) {
    const auto ticketReply = client.Post("/api/v1/tickets");
    if (!ticketReply || ticketReply->status != 201) return false;
    const Json ticket = Json::parse(ticketReply->body);
    ReplayReport report;
    report.verdict = ReplayVerdict::Verified;
    // The nonce varies the score, and it is also put in the body, so submissions differ in their
    // bytes.
    report.score = 1000 + nonce;
    report.frames = 60;
    report.seconds = 1.0;
    // The report must carry the seed of the ticket it is sent with, so it is read from the reply.
    report.seed = ticket["seed"].get<std::uint32_t>();
    report.version = "1.0.0";
    report.digest = "0123456789abcdef";
    // These bounds lie either side of the average frame, 60 frames in 1.0 second.
    report.shortestFrame = 1.0f / 70.0f;
    report.longestFrame = 1.0f / 50.0f;
    report.standardStart = true;
    // The body is JSON and not a recorded run. The report is parsed back from its text so that it
    // nests as an object and not as a quoted string.
    const std::string replay = Json{
        {"report", Json::parse(ReplayReportToJson(report, ""))},
        {"burn_ms", burnMs},
        {"nonce", nonce}}.dump();
    const httplib::Headers headers{{"X-Player-Name", name}, {"X-Player-Key", key}};
    const auto reply =
        client.Post(("/api/v1/runs?ticket=" + ticket["ticket"].get<std::string>()).c_str(), headers,
                    replay, "application/octet-stream");
    if (reply && reply->status == 201) return true;
    // Shared by all client threads, hence atomic; only the first three refusals are printed, so a
    // failing run does not flood the output.
    static std::atomic<int> told{0};
    if (told++ < 3)
        std::fprintf(stderr, "refused: %s\n",
                     reply ? reply->body.c_str() : httplib::to_string(reply.error()).c_str());
    return false;
}

// Each client sends its next run only once the last is answered, so the number of clients sets how
// many are in flight. Returns 1 if even one submission was refused.
int Submit(int port, int seconds, int clients, int burnMs) {
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c) {
        // The client number is captured by value because the loop changes it; the rest can be
        // captured by reference because the threads are joined before this function returns.
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(60, 0);
            client.set_tcp_nodelay(true);
            const std::string name = "BENCH" + std::to_string(c);
            // Derived from the name, so a repeat against the same store presents the same key for
            // the same player.
            const std::string key = Sha256Hex("the bench's key for " + name);
            for (int i = 0; Clock::now() < until; ++i) {
                // Each client numbers from its own million: client 2 on its third try sends nonce
                // 2000002, and so score 2001002.
                if (SubmitOne(client, name, key, burnMs, c * 1000000 + i))
                    ++accepted;
                else
                    ++refused;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // The deadline is checked only before a submission starts, so the last ones finish after it.
    // Dividing by the time up to the last join counts that tail: 300 accepted in 12.5 s is 24.0
    // per second.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("submissions: %d accepted, %d refused in %.1f s: %.1f verified runs/s\n",
                accepted.load(), refused.load(), elapsed, accepted / elapsed);
    return refused == 0 ? 0 : 1;
}

// Takes a copy because it sorts. The index is rounded down, with no interpolation: for 200 values,
// 0.99 gives 197.01 and so index 197, the third largest. The fraction must lie between 0 and 1.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// READERS players each reading the top 10 and then their rank every INTERVAL_MS, as games
// showing a leaderboard would: latencies at a steady load instead of wrk's flat-out one.
int Read(int port, int seconds, int readers, int intervalMs, int players) {
    std::mutex mutex;
    std::vector<double> top;
    std::vector<double> rank;
    std::atomic<int> failed{0};
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int r = 0; r < readers; ++r) {
        threads.emplace_back([&, r] {
            httplib::Client client("127.0.0.1", port);
            client.set_tcp_nodelay(true);
            // A different start for each reader, so they ask for different players, yet the same
            // ones on every run.
            std::uint32_t state = 977u * static_cast<std::uint32_t>(r + 1);
            // Kept per thread so that no reader waits for the lock between requests.
            std::vector<double> mineTop;
            std::vector<double> mineRank;
            // Readers start spread over one interval, not all at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs * r / readers));
            while (Clock::now() < until) {
                const auto start = Clock::now();
                const auto topReply = client.Get("/api/v1/top?n=10");
                const auto middle = Clock::now();
                state = state * 1664525u + 1013904223u;
                char path[64];
                // The name must have the form Fill writes, so 42 becomes P000042. PLAYERS must be
                // above zero, as it is the divisor, and no larger than the RUNS filled if every
                // name is to exist.
                std::snprintf(path, sizeof path, "/api/v1/players/P%06u/around?n=5",
                              (state >> 8) % players);
                const auto rankReply = client.Get(path);
                const auto end = Clock::now();
                // A round counts as one failure even when both requests fail. Its times are still
                // recorded, which keeps the two lists the same length.
                if (!topReply || topReply->status != 200 || !rankReply || rankReply->status != 200)
                    ++failed;
                mineTop.push_back(
                    std::chrono::duration<double, std::milli>(middle - start).count());
                mineRank.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
                // Counted from the start of the round, so request time does not stretch the pace:
                // with a 100 ms interval, a 30 ms round sleeps 70 ms. A round that overruns goes
                // straight on to the next, and lost rounds are not made up.
                std::this_thread::sleep_until(start + std::chrono::milliseconds(intervalMs));
            }
            // Taken once per reader, after its last request, to merge its times into the shared
            // lists.
            std::lock_guard<std::mutex> lock(mutex);
            top.insert(top.end(), mineTop.begin(), mineTop.end());
            rank.insert(rank.end(), mineRank.begin(), mineRank.end());
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::printf(
        "paced reads (%d readers, one top 10 and one rank every %d ms each): %zu of each, %d "
        "failed\n",
        readers, intervalMs, top.size(), failed.load());
    std::printf("  top 10: p50 %.2f ms, p99 %.2f ms\n", Percentile(top, 0.5),
                Percentile(top, 0.99));
    std::printf("  rank:   p50 %.2f ms, p99 %.2f ms\n", Percentile(rank, 0.5),
                Percentile(rank, 0.99));
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The count includes the mode word itself. A mode with the wrong number of arguments falls
    // through to the usage text, while a number that cannot be read becomes 0.
    if (args.size() == 4 && args[0] == "fill")
        return Fill(args[1], args[2], std::atoi(args[3].c_str()));
    if (args.size() == 5 && args[0] == "submit")
        return Submit(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()),
                      std::atoi(args[3].c_str()), std::atoi(args[4].c_str()));
    if (args.size() == 6 && args[0] == "read")
        return Read(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()),
                    std::atoi(args[3].c_str()), std::atoi(args[4].c_str()),
                    std::atoi(args[5].c_str()));
    std::fprintf(stderr,
                 "usage: %s fill DATABASE FOLDER RUNS | submit PORT SECONDS CLIENTS BURN_MS |"
                 " read PORT SECONDS READERS INTERVAL_MS PLAYERS\n",
                 argv[0]);
    // Distinct from the 0 and 1 the modes return, so a script can tell a wrong command line from a
    // run with failures.
    return 64;
}
