// Every honesty rule over real HTTP on loopback: a forged submission of each kind is refused
// with a clear 4xx and a reason, nothing of it is kept, and the honest run beside it counts
// with the score the verifier reached.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "BoardTestSupport.hpp"

namespace {

using Json = nlohmann::json;

Json Body(const httplib::Result& reply) {
    return Json::parse(reply->body);
}

std::string ErrorOf(const httplib::Result& reply) {
    if (!reply) return "no reply: " + httplib::to_string(reply.error());
    const Json body = Json::parse(reply->body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].get<std::string>()
                                                      : reply->body;
}

int TopCount(TestBoard& board) {
    return static_cast<int>(Body(board.Client().Get("/api/v1/top?n=100")).size());
}

TEST(BoardHonesty, AnHonestRunCountsWithTheVerifiersScoreNotAClaimedOne) {
    TestBoard board;
    const TestPlayer ace = NewPlayer("ACE");
    const auto [ticket, seed] = board.TakeTicket();
    ReplayReport report = HonestReport(seed);
    report.score = 870;
    board.Verifier().AnswerReport(report);
    board.AdvanceSeconds(61.0);
    // A client may claim anything anywhere: the board never reads a claimed score.
    httplib::Headers headers{
        {"X-Player-Name", ace.name}, {"X-Player-Key", ace.key}, {"X-Score", "999999"}};
    const auto reply =
        board.Client().Post(("/api/v1/runs?ticket=" + ticket + "&score=999999").c_str(), headers,
                            "replay claiming 999999", "application/octet-stream");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 201) << reply->body;
    EXPECT_EQ(Body(reply)["score"], 870);
    EXPECT_EQ(Body(reply)["rank"], 1);
    const Json top = Body(board.Client().Get("/api/v1/top?n=10"));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]["score"], 870);
    EXPECT_EQ(top[0]["name"], "ACE");
    // The file kept is the file sent, byte for byte.
    const auto replay = board.Client().Get(
        ("/api/v1/runs/" + std::to_string(top[0]["id"].get<int>()) + "/replay").c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->body, "replay claiming 999999");
    EXPECT_EQ(replay->get_header_value("Content-Type"), "application/octet-stream");
}

// One forgery each: how the forged client's run differs from an honest one, and what the
// board says. Each is submitted a minute after its ticket, as the honest run is.
struct Forgery {
    const char* what;
    std::function<void(ReplayReport&)> forge;
    const char* reason;
    double arrivesAfterSeconds = 61.0;
};

TEST(BoardHonesty, EachForgedReportIsRefusedAndNothingIsKept) {
    const std::vector<Forgery> forgeries = {
        {"diverged",
         [](ReplayReport& r) {
             r.verdict = ReplayVerdict::Diverged;
             r.reason = "at frame 120";
         },
         "the replay diverged: at frame 120"},
        {"refused by the verifier",
         [](ReplayReport& r) {
             r.verdict = ReplayVerdict::Refused;
             r.reason = "cut short";
         },
         "the replay was refused: cut short"},
        {"another seed", [](ReplayReport& r) { r.seed += 1; }, "not played with its ticket's seed"},
        {"a forged start", [](ReplayReport& r) { r.standardStart = false; }, "standard start"},
        {"another game version", [](ReplayReport& r) { r.version = "0.9.0"; },
         "this board ranks VELKORA " VELKORA_VERSION},
        {"sliced time", [](ReplayReport& r) { r.shortestFrame = 0.0001f; }, "shorter than"},
        {"a jump in time", [](ReplayReport& r) { r.longestFrame = 0.5f; }, "longer than"},
        {"fast-forward", [](ReplayReport& r) { r.seconds = 600.0; }, "faster than real time"},
        // A minute of play stretched over more than three minutes of the board's clock.
        {"slow motion", [](ReplayReport&) {}, "slowed down", 60.0 + 120.0 + 3.0 + 1.0},
    };
    TestBoard board;
    const TestPlayer ace = NewPlayer("ACE");
    for (const Forgery& forgery : forgeries) {
        SCOPED_TRACE(forgery.what);
        const auto [ticket, seed] = board.TakeTicket();
        ReplayReport report = HonestReport(seed);
        forgery.forge(report);
        board.Verifier().AnswerReport(report);
        board.AdvanceSeconds(forgery.arrivesAfterSeconds);
        const auto reply = board.Submit(ticket, ace, std::string("forged: ") + forgery.what);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 422);
        EXPECT_NE(ErrorOf(reply).find(forgery.reason), std::string::npos) << ErrorOf(reply);
        // The ticket was spent on the forgery: the same ticket cannot carry an honest run.
        board.Verifier().AnswerReport(HonestReport(seed));
        EXPECT_EQ(board.Submit(ticket, ace, "honest after all")->status, 409);
    }
    EXPECT_EQ(TopCount(board), 0);
    EXPECT_EQ(board.Client().Get("/api/v1/players/ACE")->status, 404)
        << "a refused run bound no name";
}

TEST(BoardHonesty, PausesCountAsTimeTheRunTook) {
    TestBoard board;
    const auto [ticket, seed] = board.TakeTicket();
    ReplayReport report = HonestReport(seed);
    report.pausedSeconds = 900.0;
    board.Verifier().AnswerReport(report);
    board.AdvanceSeconds(60.0 + 900.0 + 5.0);
    const auto reply = board.Submit(ticket, NewPlayer("PAUSER"), "a run with a long pause");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 201) << reply->body;
}

TEST(BoardHonesty, ATicketCountsOnceAndNotAfterItExpires) {
    TestBoard board;
    const TestPlayer ace = NewPlayer("ACE");
    const auto [ticket, seed] = board.TakeTicket();
    board.Verifier().AnswerReport(HonestReport(seed));
    board.AdvanceSeconds(61.0);
    ASSERT_EQ(board.Submit(ticket, ace, "first file")->status, 201);
    const auto again = board.Submit(ticket, ace, "second file, same ticket");
    EXPECT_EQ(again->status, 409);
    EXPECT_EQ(ErrorOf(again), "the ticket has already been used");

    const auto [late, lateSeed] = board.TakeTicket();
    board.AdvanceSeconds(7 * 3600.0);
    board.Verifier().AnswerReport(HonestReport(lateSeed));
    const auto expired = board.Submit(late, ace, "too late");
    EXPECT_EQ(expired->status, 410);
    EXPECT_EQ(ErrorOf(expired), "the ticket has expired");

    const auto unknown = board.Submit(std::string(32, 'a'), ace, "made-up ticket");
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(board.Verifier().Calls(), 1) << "only the first submission was worth verifying";
    EXPECT_EQ(TopCount(board), 1);
}

TEST(BoardHonesty, OneReplayFileCountsOnce) {
    TestBoard board;
    const TestPlayer ace = NewPlayer("ACE");
    ASSERT_EQ(board.SubmitHonestRun(ace, 500, "the same bytes")->status, 201);
    const auto again = board.SubmitHonestRun(NewPlayer("COPYCAT"), 500, "the same bytes");
    EXPECT_EQ(again->status, 409);
    EXPECT_EQ(ErrorOf(again), "this replay has already been counted");
    EXPECT_EQ(TopCount(board), 1);
}

TEST(BoardHonesty, NobodyPostsUnderAnotherPlayersName) {
    TestBoard board;
    const TestPlayer ace = NewPlayer("Ace");
    ASSERT_EQ(board.SubmitHonestRun(ace, 500, "ace's run")->status, 201);
    for (const char* name : {"Ace", "ACE", "ace"}) {
        SCOPED_TRACE(name);
        const TestPlayer impostor = NewPlayer(name);
        const int callsBefore = board.Verifier().Calls();
        const auto reply =
            board.SubmitHonestRun(impostor, 9000, std::string("impostor as ") + name);
        EXPECT_EQ(reply->status, 403);
        EXPECT_NE(ErrorOf(reply).find("belongs to another player"), std::string::npos);
        EXPECT_EQ(board.Verifier().Calls(), callsBefore) << "refused before the upload was read";
        httplib::Headers headers{{"X-Player-Name", name}, {"X-Player-Key", impostor.key}};
        EXPECT_EQ(
            board.Client()
                .Put((std::string("/api/v1/players/") + name).c_str(), headers, "", "text/plain")
                ->status,
            403);
    }
    // The owner's key still works under any spelling of the name's case, and keeps it.
    ASSERT_EQ(board.SubmitHonestRun(TestPlayer{"ACE", ace.key}, 700, "ace again")->status, 201);
    const Json top = Body(board.Client().Get("/api/v1/top"));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]["name"], "Ace");
    EXPECT_EQ(top[0]["score"], 700);
}

TEST(BoardHonesty, ARunTooLargeForAnyReplayFileIsRefusedUnread) {
    HttpSettings http;
    http.mostReplayBytes = 4096;
    TestBoard board(TestBoard::RelaxedSettings(), http);
    const auto [ticket, seed] = board.TakeTicket();
    board.Verifier().AnswerReport(HonestReport(seed));
    board.AdvanceSeconds(61.0);
    const auto reply = board.Submit(ticket, NewPlayer("BIGFILE"), std::string(4097, 'x'));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
    EXPECT_EQ(board.Verifier().Calls(), 0);
    // The ticket was never claimed: the player's real file can still use it.
    EXPECT_EQ(board.Submit(ticket, NewPlayer("BIGFILE"), std::string(4096, 'x'))->status, 201);
}

TEST(BoardHonesty, AVerifierThatCannotRunLeavesTheTicketForATryLater) {
    TestBoard board;
    const auto [ticket, seed] = board.TakeTicket();
    board.Verifier().Answer(
        Verification{VerificationRun::Unavailable, {}, "every verifier is busy"});
    board.AdvanceSeconds(61.0);
    const auto busy = board.Submit(ticket, NewPlayer("PATIENT"), "a run");
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(busy->get_header_value("Retry-After"), "30");
    board.Verifier().AnswerReport(HonestReport(seed));
    EXPECT_EQ(board.Submit(ticket, NewPlayer("PATIENT"), "a run")->status, 201);
}

TEST(BoardHonesty, AFileThatBeatsTheVerifiersLimitsSpendsItsTicket) {
    TestBoard board;
    const auto [ticket, seed] = board.TakeTicket();
    board.Verifier().Answer(
        Verification{VerificationRun::OverLimits, {}, "the verification ran past 20 s"});
    board.AdvanceSeconds(61.0);
    const auto reply = board.Submit(ticket, NewPlayer("STALLER"), "a stalling file");
    EXPECT_EQ(reply->status, 422);
    EXPECT_EQ(ErrorOf(reply), "the replay could not be verified: the verification ran past 20 s");
    board.Verifier().AnswerReport(HonestReport(seed));
    EXPECT_EQ(board.Submit(ticket, NewPlayer("STALLER"), "another try")->status, 409);
}

}  // namespace
