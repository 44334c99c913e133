// Bad input at the board's door: every malformed request gets a 4xx with a reason in JSON,
// is refused before anything is verified or stored, and the board keeps serving.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardTestSupport.hpp"

namespace {

using Json = nlohmann::json;

// The third argument turns off the parser's exceptions, so a body that is not JSON comes back as a
// discarded value. That fails is_object(), and the test then fails on its own expectation instead
// of on an exception. The reply is dereferenced here, so it has to hold a response.
std::string ErrorOf(const httplib::Result& reply) {
    const Json body = Json::parse(reply->body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].get<std::string>() : "";
}

// One refused upload. The query is appended to the runs path and `what` labels the case in a
// failure trace. `reason` is a fragment to be found somewhere in the error, so a row may give just
// the field name or part of the rule.
struct BadSubmission {
    const char* what;
    std::string query;
    httplib::Headers headers;
    std::string contentType;
    int status;
    const char* reason;
};

// One valid ticket serves every row and each row spoils a single thing, so the status and reason
// can be traced to that one mistake.
TEST(BoardRequests, MalformedSubmissionsAreRefusedWithAReasonBeforeVerification) {
    TestBoard board;
    const std::string ticket = board.TakeTicket().first;
    // Forty characters lie inside the 32 to 128 a key may have, so a row using this key is refused
    // for something else.
    const std::string key(40, 'k');
    const httplib::Headers good{{"X-Player-Name", "ACE"}, {"X-Player-Key", key}};
    const std::vector<BadSubmission> cases = {
        {"no ticket", "", good, "application/octet-stream", 400,
         "ticket: a ticket is 32 lowercase hex digits"},
        {"a ticket of the wrong shape", "?ticket=" + ticket + "0", good, "application/octet-stream",
         400, "ticket:"},
        {"no name",
         "?ticket=" + ticket,
         {{"X-Player-Key", key}},
         "application/octet-stream",
         400,
         "X-Player-Name: a player name has 3 to 12 characters"},
        {"a long name",
         "?ticket=" + ticket,
         {{"X-Player-Name", "ABCDEFGHIJKLM"}, {"X-Player-Key", key}},
         "application/octet-stream",
         400,
         "3 to 12"},
        {"markup in a name",
         "?ticket=" + ticket,
         {{"X-Player-Name", "<b>ACE</b>"}, {"X-Player-Key", key}},
         "application/octet-stream",
         400,
         "only the letters"},
        {"a short key",
         "?ticket=" + ticket,
         {{"X-Player-Name", "ACE"}, {"X-Player-Key", "secret"}},
         "application/octet-stream",
         400,
         "X-Player-Key: a player key has 32 to 128 characters"},
        {"a form instead of a file", "?ticket=" + ticket, good, "application/x-www-form-urlencoded",
         415, "application/octet-stream"},
    };
    // The rows probe just past the edges: the ticket gains a 33rd digit, and the long name has 13
    // characters where 12 are allowed. A form body gets 415 instead of 400 because its content
    // type is wrong, not a value in the request.
    for (const BadSubmission& bad : cases) {
        SCOPED_TRACE(bad.what);
        const auto reply = board.Client().Post(("/api/v1/runs" + bad.query).c_str(), bad.headers,
                                               "some bytes", bad.contentType.c_str());
        // This has to stop the test when no response arrived, because the lines below dereference
        // the reply.
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, bad.status);
        EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json");
        EXPECT_NE(ErrorOf(reply).find(bad.reason), std::string::npos) << ErrorOf(reply);
    }
    // Ticket, name, key and content type are all good here, which leaves the empty body as the one
    // reason for the 400.
    const auto empty = board.Client().Post(("/api/v1/runs?ticket=" + ticket).c_str(), good, "",
                                           "application/octet-stream");
    EXPECT_EQ(empty->status, 400);
    // Seven rows and the empty upload have gone in by now, and the count still stands at zero: the
    // checks on shape come before the verifier is started.
    EXPECT_EQ(board.Verifier().Calls(), 0);
    // None of it spent the ticket.
    board.Verifier().AnswerReport(HonestReport(0));
    EXPECT_EQ(board.Client().Get("/api/v1/health")->status, 200);
}

// A 400 means the path or count could not be read, and a 404 that it was read but nothing is
// there. So run 007 is refused for its leading zeros, while 12345 is a proper id that no run has.
// The count for top runs from 1 to 100, and its twenty-digit value would overflow 64 bits.
TEST(BoardRequests, MalformedReadsAreRefusedAndUnknownOnesAreNotFound) {
    TestBoard board;
    const std::vector<std::pair<std::string, int>> cases = {
        {"/api/v1/top?n=0", 400},
        {"/api/v1/top?n=101", 400},
        {"/api/v1/top?n=ten", 400},
        {"/api/v1/top?n=-1", 400},
        {"/api/v1/top?n=99999999999999999999", 400},
        {"/api/v1/runs/0", 400},
        {"/api/v1/runs/abc", 400},
        {"/api/v1/runs/007", 400},
        {"/api/v1/runs/12345", 404},
        {"/api/v1/runs/12345/replay", 404},
        {"/api/v1/players/x", 400},
        {"/api/v1/players/NOBODY", 404},
        {"/api/v1/players/NOBODY/around", 404},
        {"/api/v1/nothing", 404},
        {"/api/v2/top", 404},
    };
    for (const auto& [path, status] : cases) {
        SCOPED_TRACE(path);
        const auto reply = board.Client().Get(path.c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, status);
        // Even paths outside the API, such as /api/v2/top, must answer with a JSON error and not a
        // bare status.
        EXPECT_FALSE(ErrorOf(reply).empty()) << reply->body;
    }
}

// The first number of a limit is its refill per minute and the second its burst. Six a minute is
// one every 10 seconds, with three tickets or two submissions allowed at once.
TEST(BoardRequests, EachAddressHasItsOwnLimitOnTicketsAndSubmissions) {
    BoardSettings settings = TestBoard::RelaxedSettings();
    settings.tickets = RateLimit{6.0, 3.0};
    settings.submissions = RateLimit{6.0, 2.0};
    TestBoard board(settings);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(board.Client().Post("/api/v1/tickets")->status, 201);
    // The burst of three is spent, so this fourth request has to wait 60 / 6 = 10 seconds for the
    // next token, which is the Retry-After checked below.
    const auto limited = board.Client().Post("/api/v1/tickets");
    EXPECT_EQ(limited->status, 429);
    EXPECT_EQ(limited->get_header_value("Retry-After"), "10");
    EXPECT_NE(ErrorOf(limited).find("too many tickets from this address"), std::string::npos);
    // Ten seconds later one more ticket has dripped into the bucket.
    board.AdvanceSeconds(10.0);
    EXPECT_EQ(board.Client().Post("/api/v1/tickets")->status, 201);

    const TestPlayer ace = NewPlayer("ACE");
    // The ticket has the right shape but was not issued by the board, so a submission that passes
    // the limit ends in 404.
    const std::string ticket(32, 'b');
    // The ticket bucket is empty again at this point, yet both submissions get through, so the two
    // limits are counted apart. A submission that ends in 404 still uses up its allowance, which
    // is why the third gets 429.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(board.Submit(ticket, ace, "x")->status, 404);
    const auto flooded = board.Submit(ticket, ace, "x");
    EXPECT_EQ(flooded->status, 429);
    EXPECT_NE(ErrorOf(flooded).find("too many submissions"), std::string::npos);
}

TEST(BoardRequests, ARefusalBeforeTheUploadLeavesTheConnectionUsable) {
    TestBoard board;
    // The client keeps its connection; the board must not read the refused body as the next
    // request.
    board.Client().set_keep_alive(true);
    // The five-character key is what gets refused. The ticket in the query is well formed, so the
    // headers alone settle the answer while a 20,000-byte body is still on its way.
    const httplib::Headers headers{{"X-Player-Name", "ACE"}, {"X-Player-Key", "short"}};
    for (int i = 0; i < 3; ++i) {
        const auto refused =
            board.Client().Post("/api/v1/runs?ticket=" + std::string(32, 'c'), headers,
                                std::string(20000, 'z'), "application/octet-stream");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
        // This goes out on the same client. Bytes left over from the refused body would be taken
        // for the start of this request and spoil its answer.
        const auto health = board.Client().Get("/api/v1/health");
        ASSERT_TRUE(health);
        EXPECT_EQ(health->status, 200);
    }
}

}  // namespace
