// The board's pure rules on their own: where the time rule's slack ends, which names and
// keys pass the door, how velkora-verify's report is read, and how an address's limit
// refills. The honesty rules' forgeries are refused over HTTP in HonestyOverHttpTests.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardOptions.hpp"
#include "BoardTestSupport.hpp"
#include "HonestyRules.hpp"
#include "RateLimiter.hpp"
#include "ReplayReportJson.hpp"
#include "RequestParsing.hpp"

namespace {

constexpr std::int64_t kIssued = 1'800'000'000'000;

// Everything but the game version stays at its default, so the limits tested below are the
// policy's own defaults.
RankedRunPolicy Policy() {
    RankedRunPolicy policy;
    policy.gameVersion = kBoardVersion;
    return policy;
}

// Arrival is given in seconds after the ticket was issued and turned into milliseconds, dropping
// any fraction. The ticket takes its seed from the report, so a mismatched seed can't be the cause
// of a refusal.
bool CountsWhenArrivingAfter(double seconds, const ReplayReport& report) {
    const auto arrival = kIssued + static_cast<std::int64_t>(seconds * 1000.0);
    return JudgeRun(report, TicketFacts{report.seed, kIssued}, arrival, Policy()).counts;
}

TEST(TimeRule, ARunFitsTheBoardsClockWithinTheStatedSlackAndNoMore) {
    // 500 seconds of play and 100 paused make 600 seconds of real time. Pauses have to be
    // included, since the board's clock runs on through them.
    ReplayReport tenMinutes = HonestReport(5);
    tenMinutes.seconds = 500.0;
    tenMinutes.pausedSeconds = 100.0;
    // Early: 600 s lived, less 5 s and 1 %; late: 600 s, plus 120 s and 5 %.
    const double earliest = 600.0 - 5.0 - 6.0;
    // The window for this run is therefore 589 to 750 seconds. The checks step 10 ms to either
    // side of both ends, which is coarse enough to survive the rounding to whole milliseconds.
    const double latest = 600.0 + 120.0 + 30.0;
    EXPECT_FALSE(CountsWhenArrivingAfter(earliest - 0.01, tenMinutes));
    EXPECT_TRUE(CountsWhenArrivingAfter(earliest + 0.01, tenMinutes));
    EXPECT_TRUE(CountsWhenArrivingAfter(latest - 0.01, tenMinutes));
    EXPECT_FALSE(CountsWhenArrivingAfter(latest + 0.01, tenMinutes));
}

// Both limits are inclusive: frames of exactly 1/1000 s and 0.25 s count, and 0.2501 s does not.
// The arrival stays at 61 seconds throughout, so the change of verdict comes from the frame fields
// and not from the time rule.
TEST(FrameRule, FrameTimesAtTheLimitsCountAndBeyondThemDoNot) {
    ReplayReport report = HonestReport(5);
    report.shortestFrame = 1.0f / 1000.0f;
    report.longestFrame = 0.25f;
    EXPECT_TRUE(CountsWhenArrivingAfter(61.0, report));
    report.longestFrame = 0.2501f;
    EXPECT_FALSE(CountsWhenArrivingAfter(61.0, report));
    // Starting from a fresh report clears the overlong frame, so the missing frames are the sole
    // reason for the next refusal.
    report = HonestReport(5);
    report.frames = 0;
    EXPECT_FALSE(CountsWhenArrivingAfter(61.0, report));
}

// The same text goes through all three parsers, which shows where they overlap. Thirty-two
// lowercase hex digits pass as both key and ticket; in capitals, or with a final g, they pass as a
// key but not as a ticket.
TEST(RequestParsing, NamesKeysTicketsAndCountsAreReadOrRefused) {
    struct Case {
        const char* text;
        bool name, key, ticket;
    };
    // The table keeps a bare pointer into this string, so it must stay alive and unchanged until
    // the loop is done.
    const std::string key32(32, 'K');
    const std::vector<Case> cases = {
        {"ACE", true, false, false},
        {"Ace_-09", true, false, false},
        {"AB", false, false, false},
        {"ABCDEFGHIJKL", true, false, false},
        {"ABCDEFGHIJKLM", false, false, false},
        {"AC E", false, false, false},
        {"ÄCE", false, false, false},
        {"A\"C<E>", false, false, false},
        {key32.c_str(), false, true, false},
        {"0123456789abcdef0123456789abcdef", false, true, true},
        {"0123456789ABCDEF0123456789ABCDEF", false, true, false},
        {"0123456789abcdef0123456789abcdeg", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParsePlayerName(c.text).value.has_value(), c.name);
        EXPECT_EQ(ParsePlayerKey(c.text).value.has_value(), c.key);
        EXPECT_EQ(ParseTicketId(c.text).value.has_value(), c.ticket);
    }
    // One character over the longest key allowed.
    EXPECT_FALSE(ParsePlayerKey(std::string(129, 'k')).value);
    // Names are compared in capitals, so Ace_x and ACE_X are the same player.
    EXPECT_EQ(NameKey("Ace_x"), "ACE_X");

    // A missing count takes the default of 10, and the upper limit of 100 is itself allowed.
    EXPECT_EQ(ParseCount(std::nullopt, 10, 100).value, 10);
    EXPECT_EQ(ParseCount("100", 10, 100).value, 100);
    // A count that is present but unreadable is refused and does not fall back to the default.
    // Signs, spaces, exponents and leading zeros are all turned away.
    for (const char* bad : {"0", "101", "", "1e2", "+5", "05", " 5", "123456789012345678901"})
        EXPECT_FALSE(ParseCount(std::string_view(bad), 10, 100).value) << bad;
    // Eighteen digits are accepted and nineteen refused, even though this nineteen-digit value
    // would fit. Any eighteen-digit number fits in 64 bits, so the length alone rules out
    // overflow.
    EXPECT_EQ(ParseRunId("123456789012345678").value, 123456789012345678);
    EXPECT_FALSE(ParseRunId("1234567890123456789").value);
}

TEST(VerifierReport, AReportIsReadWholeOrRefused) {
    // This seed is above 2,147,483,647, so it would not survive a reader that used a signed 32-bit
    // number.
    const ReplayReport honest = HonestReport(4000000000u);
    const Parsed<ReplayReport> read =
        ParseReplayReportJson(ReplayReportToJson(honest, "run.vlkreplay"));
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->seed, 4000000000u);
    EXPECT_EQ(read.value->score, honest.score);
    EXPECT_FLOAT_EQ(read.value->longestFrame, honest.longestFrame);

    nlohmann::json base = nlohmann::json::parse(ReplayReportToJson(honest, "f"));
    // Each pair spoils one field by type, range or form. The seed 4294967296 is one past the
    // largest 32-bit value and must be refused, not wrapped to 0.
    const std::vector<std::pair<const char*, nlohmann::json>> spoiled = {
        {"score", -1},           {"score", "1230"}, {"seed", 4294967296ll}, {"seconds", -1.0},
        {"verdict", "probably"}, {"digest", "XYZ"}, {"standard_start", 1},  {"frames", 2.5},
    };
    for (const auto& [key, value] : spoiled) {
        // A fresh copy each time keeps one spoiled field from hiding the effect of the next.
        nlohmann::json report = base;
        report[key] = value;
        EXPECT_FALSE(ParseReplayReportJson(report.dump()).value) << key << " = " << value;
    }
    // A field left out is refused as well; it is not quietly read as zero.
    base.erase("paused_seconds");
    EXPECT_FALSE(ParseReplayReportJson(base.dump()).value);
    EXPECT_FALSE(ParseReplayReportJson("[1,2,3]").value);
    EXPECT_FALSE(ParseReplayReportJson("{\"verdict\":").value);
}

// SecondsToWait both asks and spends: 0 means the call was let through and took a token. Sixty a
// minute is one token a second, and times are in milliseconds.
TEST(AddressLimit, AnAddressSpendsItsBurstThenRefillsAtTheSteadyRate) {
    RateLimiter limiter(RateLimit{60.0, 3.0});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.SecondsToWait("10.0.0.1", 0), 0);
    EXPECT_EQ(limiter.SecondsToWait("10.0.0.1", 0), 1);
    EXPECT_EQ(limiter.SecondsToWait("10.0.0.2", 0), 0) << "each address has its own bucket";
    // One second brings back one token, enough for this call and not for the next. The refused
    // call at time 0 cost nothing, or this one would have to wait too.
    EXPECT_EQ(limiter.SecondsToWait("10.0.0.1", 1000), 0);
    EXPECT_EQ(limiter.SecondsToWait("10.0.0.1", 1000), 1);
    // A rate of zero switches the limit off instead of blocking everyone.
    RateLimiter off(RateLimit{0.0, 0.0});
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(off.SecondsToWait("x", 0), 0);
}

// Options given here are laid over the defaults passed as the second argument. --trust-proxy
// stands alone, while the others take the next word as their value.
TEST(CommandLine, OptionsAreReadAndMistakesNamed) {
    const ParsedOptions parsed = ParseBoardOptions(
        {"--address", "0.0.0.0", "--port", "9000", "--database", "postgresql://u@h/db",
         "--trust-proxy", "--runs-per-minute", "0", "--verifier-seconds", "5"},
        BoardOptions{});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.address, "0.0.0.0");
    EXPECT_EQ(parsed.options.port, 9000);
    EXPECT_EQ(parsed.options.database, "postgresql://u@h/db");
    EXPECT_TRUE(parsed.options.http.trustForwardedFor);
    EXPECT_EQ(parsed.options.board.submissions.perMinute, 0.0);
    EXPECT_EQ(parsed.options.verifier.longestRun, std::chrono::seconds(5));
    // Ports end at 65535. The error repeats the option and the value, so a mistake can be found in
    // a long command line.
    EXPECT_EQ(ParseBoardOptions({"--port", "70000"}, {}).error, "bad value for --port: '70000'");
    EXPECT_EQ(ParseBoardOptions({"--port"}, {}).error, "--port needs a value");
    EXPECT_EQ(ParseBoardOptions({"--colour", "red"}, {}).error, "unknown option --colour");
}

}  // namespace
