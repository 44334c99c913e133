// The real verifier's harness: velkora-verify run as a child under a time and memory limit.
// Driven here with tests/board's fake-velkora-verify, which answers with the report the
// test wrote into the "replay" or misbehaves as a hostile file might make the real one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "BoardTestSupport.hpp"
#include "ChildProcessVerifier.hpp"
#include "ReplayReportJson.hpp"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

std::vector<unsigned char> Script(const Json& script) {
    const std::string text = script.dump();
    return std::vector<unsigned char>(text.begin(), text.end());
}

Json ReportJson(const ReplayReport& report) {
    return Json::parse(ReplayReportToJson(report, "x"));
}

class ChildVerifier : public ::testing::Test {
protected:
    ChildProcessVerifier Make(ChildVerifierLimits limits = {}) {
        limits.scratchFolder = folder.Path().string();
        return ChildProcessVerifier(VELKORA_FAKE_VERIFY, limits);
    }
    bool ScratchIsEmpty() const { return std::filesystem::is_empty(folder.Path()); }

    PrivateFolder folder;
};

TEST_F(ChildVerifier, ReadsTheChildsReportAndCleansUpItsFile) {
    ChildProcessVerifier verifier = Make();
    const ReplayReport honest = HonestReport(99);
    const Verification verified = verifier.Verify(Script({{"report", ReportJson(honest)}}));
    ASSERT_EQ(verified.run, VerificationRun::Completed) << verified.problem;
    EXPECT_EQ(verified.report.verdict, ReplayVerdict::Verified);
    EXPECT_EQ(verified.report.score, honest.score);
    EXPECT_EQ(verified.report.seed, 99u);
    EXPECT_EQ(verified.report.digest, honest.digest);
    EXPECT_TRUE(verified.report.standardStart);

    ReplayReport diverged = honest;
    diverged.verdict = ReplayVerdict::Diverged;
    diverged.reason = "diverged at frame 12";
    const Verification report = verifier.Verify(Script({{"report", ReportJson(diverged)}}));
    ASSERT_EQ(report.run, VerificationRun::Completed);
    EXPECT_EQ(report.report.verdict, ReplayVerdict::Diverged);
    EXPECT_EQ(report.report.reason, "diverged at frame 12");
    EXPECT_TRUE(ScratchIsEmpty());
}

// How a child can fail, and whose fault the board takes it to be: over its limits (the
// file's doing: the run is refused) or unavailable (the board's: the player may retry).
struct ChildFailure {
    const char* what;
    Json script;
    VerificationRun run;
};

TEST_F(ChildVerifier, AChildThatFailsIsKilledOrIgnoredNeverBelieved) {
    const Json report = ReportJson(HonestReport(1));
    const std::vector<ChildFailure> failures = {
        {"stalls", {{"report", report}, {"sleep_ms", 60000}}, VerificationRun::OverLimits},
        {"eats memory", {{"report", report}, {"allocate_mb", 1024}}, VerificationRun::OverLimits},
        {"crashes", {{"report", report}, {"crash", true}}, VerificationRun::OverLimits},
        {"talks nonsense", {{"report", report}, {"garbage", true}}, VerificationRun::Unavailable},
        {"contradicts its exit status",
         {{"report", report}, {"exit", 2}},
         VerificationRun::Unavailable},
        {"reports half a report",
         {{"report", {{"verdict", "verified"}, {"score", 5}}}},
         VerificationRun::Unavailable},
    };
    ChildVerifierLimits limits;
    limits.longestRun = std::chrono::milliseconds(1500);
    limits.mostMemoryBytes = std::uint64_t{256} << 20;
    ChildProcessVerifier verifier = Make(limits);
    for (const ChildFailure& failure : failures) {
        SCOPED_TRACE(failure.what);
        const auto start = Clock::now();
        const Verification verification = verifier.Verify(Script(failure.script));
        EXPECT_EQ(verification.run, failure.run) << verification.problem;
        EXPECT_FALSE(verification.problem.empty());
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    }
    EXPECT_TRUE(ScratchIsEmpty());
}

TEST_F(ChildVerifier, AMissingProgramIsTheBoardsTroubleNotTheRunners) {
    ChildVerifierLimits limits;
    limits.scratchFolder = folder.Path().string();
    ChildProcessVerifier verifier((folder.Path() / "no-such-verifier").string(), limits);
    const Verification verification =
        verifier.Verify(Script({{"report", ReportJson(HonestReport(1))}}));
    EXPECT_EQ(verification.run, VerificationRun::Unavailable);
    EXPECT_EQ(verification.problem, "the verifier could not be started");
}

TEST_F(ChildVerifier, NoMoreChildrenRunAtOnceThanAllowedAndTheRestWait) {
    ChildVerifierLimits limits;
    limits.atOnce = 2;
    limits.longestWait = std::chrono::milliseconds(200);
    ChildProcessVerifier verifier = Make(limits);
    const auto slow = Script({{"report", ReportJson(HonestReport(1))}, {"sleep_ms", 1500}});
    std::vector<Verification> results(3);
    std::vector<std::thread> callers;
    for (std::size_t i = 0; i < results.size(); ++i) {
        callers.emplace_back([&, i] { results[i] = verifier.Verify(slow); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& caller : callers) caller.join();
    int completed = 0;
    for (const Verification& result : results) {
        if (result.run == VerificationRun::Completed)
            ++completed;
        else
            EXPECT_EQ(result.problem, "every verifier is busy");
    }
    EXPECT_EQ(completed, 2);
}

}  // namespace
