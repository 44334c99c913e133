// Quitting can never hang on the sound device: its close is bounded by a watchdog that
// gives up on it. (The order of the window and the device is pinned by the main loop's
// tests.)
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "app/Game.hpp"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A close that returns at once is not held up by the watchdog: quitting takes no longer
// than the close itself, and nothing is given up.
TEST(AudioCloseWatchdog, AQuickCloseIsNeitherDelayedNorGivenUp) {
    int overruns = 0;
    bool closed = false;
    const auto start = steady_clock::now();
    const bool inTime =
        RunWithWatchdog([&] { closed = true; }, std::chrono::hours(1), [&] { ++overruns; });
    EXPECT_TRUE(inTime);
    EXPECT_TRUE(closed);
    EXPECT_EQ(overruns, 0);
    EXPECT_LT(steady_clock::now() - start, std::chrono::minutes(1));
}

// A close that never returns by itself (the sound server is gone) is given up once the
// limit has passed. Here giving up lets the stuck close return; in the game it ends the
// process.
TEST(AudioCloseWatchdog, AStuckCloseIsGivenUpOnceAfterTheLimit) {
    std::promise<void> givenUp;
    std::future<void> released = givenUp.get_future();
    std::vector<std::string> journal;
    const bool inTime = RunWithWatchdog(
        [&] {
            journal.push_back("close starts");
            released.wait();
            journal.push_back("close returns");
        },
        milliseconds(50),
        [&] {
            journal.push_back("given up");
            givenUp.set_value();
        });
    EXPECT_FALSE(inTime);
    EXPECT_EQ(journal, (std::vector<std::string>{"close starts", "given up", "close returns"}));
}

}  // namespace
