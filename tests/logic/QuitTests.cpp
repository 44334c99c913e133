// Quitting in the middle of a run (ESC, the window's close button, the desktop ending the
// game, the pause menu's QUIT GAME) keeps what the run reached, as its game over would have: a new
// best is saved, and the run is kept as the last run and replays to where the player left it.
#include <gtest/gtest.h>
#include <raylib.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "app/Game.hpp"
#include "gameplay/GameOverState.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/MainPlayState.hpp"
#include "gameplay/PauseMenu.hpp"
#include "gameplay/PrePlayState.hpp"
#include "replay/RunRecordFile.hpp"
#include "scene/SceneRegistry.hpp"
#include "storage/HighScore.hpp"

namespace {

constexpr const char* kScorePath = "resources/score.vlk";
constexpr const char* kLastRunPath = "resources/last-run.vlkreplay";
constexpr const char* kBestRunPath = "resources/best-run.vlkreplay";
constexpr int kSafetyNetFrames = 60 * 120;

GameplayScene* Gameplay() {
    return dynamic_cast<GameplayScene*>(FindScene("GameplayScene"));
}

template <class State>
bool In() {
    GameplayScene* scene = Gameplay();
    return scene && currentScene == scene &&
           dynamic_cast<State*>(scene->stateMachine->currentState.get()) != nullptr;
}

// A player who starts a run from the menu, circles through the intro and play (missiles
// cannot follow the tight turn), and once the run has scored quits the way `quit` does.
void PlayUntilScoredThen(const std::function<void()>& quit) {
    fake::state().frameScript = [quit](int frame) {
        if (frame == 2) fake::MoveMouse(Vector2{640.0f, 450.0f});
        if (frame == 3) fake::TapButton(MOUSE_BUTTON_LEFT);
        if (In<PrePlayState>() && Gameplay()->readyToStart && frame % 2 == 0) {
            fake::Tap(KEY_ENTER);
        }
        if (!In<MainPlayState>()) return;
        fake::Hold(KEY_A);
        if (Gameplay()->stateMachine->gameplaySession->score > 0) quit();
    };
}

int KeptBest() {
    const std::vector<unsigned char>& bytes = fake::state().files.at(kScorePath);
    return DecodeBestScore(bytes.data(), bytes.size());
}

struct QuitCase {
    const char* name;
    std::function<void()> quit;
};

// P, then DOWN to QUIT GAME and ENTER, a key every other frame so that each is a fresh press.
void QuitFromThePauseMenu() {
    if (fake::state().framesPresented % 2 != 0) return;
    const PauseMenu* menu = Gameplay()->PauseMenuShown();
    if (!menu) {
        fake::Tap(KEY_P);
    } else {
        fake::Tap(menu->Focus().focused < 3 ? KEY_DOWN : KEY_ENTER);
    }
}

class QuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        quitRequested = false;
        fake::state().closeAfterFrames = kSafetyNetFrames;
    }
};

class QuittingMidRun : public QuitTest, public ::testing::WithParamInterface<QuitCase> {};

INSTANTIATE_TEST_SUITE_P(
    Ways, QuittingMidRun,
    ::testing::Values(QuitCase{"Escape", [] { fake::Tap(KEY_ESCAPE); }},
                      // The close button and SDL's answer to SIGTERM and SIGINT alike.
                      QuitCase{"CloseRequest", [] { fake::state().windowShouldClose = true; }},
                      QuitCase{"PauseMenuQuitGame", QuitFromThePauseMenu}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

TEST_P(QuittingMidRun, KeepsTheNewBestAndTheRun) {
    fake::state().files[kScorePath] = {5, 0, 0, 0};
    PlayUntilScoredThen(GetParam().quit);
    EXPECT_EQ(RunGame(), 0);
    ASSERT_LT(fake::state().framesPresented, kSafetyNetFrames) << "the run never scored";
    ASSERT_EQ(fake::state().files.count(kLastRunPath), 1u);
    const std::vector<unsigned char>& bytes = fake::state().files.at(kLastRunPath);
    const DecodedRunRecord kept = DecodeRunRecord(bytes.data(), bytes.size());
    ASSERT_TRUE(kept.record) << kept.problem;
    EXPECT_GT(kept.record->end.score, 5);
    EXPECT_EQ(KeptBest(), kept.record->end.score) << "the run's score beat the kept 5";
    EXPECT_GT(kept.record->end.lives, 0) << "left, not lost";
    EXPECT_TRUE(kept.record->result.isNewHighScore);
    EXPECT_EQ(kept.record->result.bestScore, kept.record->end.score);
    EXPECT_EQ(fake::state().files.at(kBestRunPath), bytes) << "the new best's run is the best run";
}

// A best already higher stays as it is; the run is still kept.
TEST_F(QuitTest, KeepsTheRunButNotALowerScore) {
    fake::state().files[kScorePath] = {0x10, 0x27, 0, 0};  // 10000
    PlayUntilScoredThen([] { fake::Tap(KEY_ESCAPE); });
    RunGame();
    EXPECT_EQ(KeptBest(), 10000);
    EXPECT_EQ(fake::state().files.count(kLastRunPath), 1u);
    EXPECT_EQ(fake::state().files.count(kBestRunPath), 0u);
}

// Quitting on the menu, in the intro or at the game over has no run in play to keep.
TEST_F(QuitTest, QuittingDuringTheIntroKeepsNothing) {
    fake::state().frameScript = [](int frame) {
        if (frame == 2) fake::MoveMouse(Vector2{640.0f, 450.0f});
        if (frame == 3) fake::TapButton(MOUSE_BUTTON_LEFT);
        if (frame == 60) fake::Tap(KEY_ESCAPE);
    };
    RunGame();
    EXPECT_EQ(fake::state().files.count(kScorePath), 0u);
    EXPECT_EQ(fake::state().files.count(kLastRunPath), 0u);
}

// The kept run replays to the place the player left it, and says nothing went astray.
TEST_F(QuitTest, ARunLeftInPlayReplaysToWhereItWasLeft) {
    PlayUntilScoredThen([] { fake::Tap(KEY_ESCAPE); });
    RunGame();
    ASSERT_EQ(fake::state().files.count(kLastRunPath), 1u);
    const std::vector<unsigned char> file = fake::state().files.at(kLastRunPath);
    const int leftWith = DecodeRunRecord(file.data(), file.size()).record->end.score;
    fake::Reset();
    fake::state().files["left.vlkreplay"] = file;
    quitRequested = false;
    InitGame();
    fake::DropFiles({"left.vlkreplay"});
    for (int i = 0; i < kSafetyNetFrames && (i < 2 || Gameplay()->ReplayRunning()); ++i) {
        UpdateFrame();
        BeginDrawing();
        DrawFrame();
        EndDrawing();
    }
    EXPECT_FALSE(Gameplay()->ReplayRunning());
    for (const std::string& warning : fake::state().warnings) {
        EXPECT_EQ(warning.find("REPLAY: diverged"), std::string::npos) << warning;
    }
    ASSERT_TRUE(In<GameOverState>());
    EXPECT_EQ(
        dynamic_cast<GameOverState*>(Gameplay()->stateMachine->currentState.get())->finalScore,
        leftWith);
    ShutdownGame();
}

}  // namespace
