// The intro and the game-over screen worked with the mouse alone: a click on the intro's
// start row or on a game-over hint does what the prompt's key does, the prompt under the
// pointer is lit, and a click anywhere else does what it always did.
#include <gtest/gtest.h>
#include <raylib.h>

#include "WholeRunSupport.hpp"
#include "gameplay/SceneNames.hpp"
#include "input/Bindings.hpp"
#include "settings/Settings.hpp"
#include "ui/SolidColor.hpp"

namespace {

class PromptClicks : public WholeRun {
protected:
    void TearDown() override {
        gameSettings = Settings{};
        WholeRun::TearDown();
    }
    void PointAt(Vector2 at) {
        fake::MoveMouse(at);
        Frame();
    }
    void ClickOn(Vector2 at) {
        PointAt(at);
        fake::TapButton(MOUSE_BUTTON_LEFT);
        Frame();
    }
    bool PromptLit() { return Scene().FindUIElement<SolidColor>(kPromptHighlightKey)->visible; }
};

// The picture's row reads "ENTER OR SPACE  START"; the card of a player's own keys lists
// START above PAUSE. Only the start row starts play, and only once the card is up.
TEST_F(PromptClicks, OnlyAClickOnTheStartRowStartsPlay) {
    struct Case {
        const char* name;
        bool ownKeys;
        Vector2 at;
        bool starts;
    };
    const Case cases[] = {
        {"the picture's start row", false, {700, 515}, true},
        {"the picture's middle", false, {640, 330}, false},
        {"beside the picture", false, {1100, 515}, false},
        {"the card's start row", true, {640, 478}, true},
        {"the card's pause row", true, {640, 512}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ownKeys) {
            ASSERT_TRUE(Rebind(gameSettings.bindings, Action::StartPlay,
                               InputCode{InputCode::Kind::Key, KEY_J}));
        }
        StartIntro();
        RunFor(1.2f);  // the card has risen
        PointAt(c.at);
        EXPECT_EQ(PromptLit(), c.starts);
        fake::TapButton(MOUSE_BUTTON_LEFT);
        Frame();
        EXPECT_EQ(Current<MainPlayState>() != nullptr, c.starts);
        // Back to the menu for the next case: ESC is the game's, so a fresh game instead.
        TearDown();
        SetUp();
    }
}

TEST_F(PromptClicks, TheStartRowWaitsForTheCardAndIgnoresAGamepadPlayersPointer) {
    fake::MoveMouse(Vector2{640, 450});
    Frame();
    fake::TapButton(MOUSE_BUTTON_LEFT);
    Frame();
    RunFor(3.0f);  // the second message: the card is not up yet
    ClickOn(Vector2{700, 515});
    EXPECT_NE(Current<PrePlayState>(), nullptr);
    RunFor(8.0f);
    fake::PlugGamepad(0);
    fake::HoldGamepadButton(0, GAMEPAD_BUTTON_LEFT_FACE_DOWN);
    Frame();
    fake::ReleaseGamepadButton(0, GAMEPAD_BUTTON_LEFT_FACE_DOWN);
    Frame();
    EXPECT_FALSE(PromptLit()) << "the pointer lights nothing while the gamepad is in use";
}

// Each hint at its own line: restart, watch the run again, back to the menu; none of them
// before the result shows, and nothing between them.
TEST_F(PromptClicks, AClickOnAGameOverHintDoesWhatItsKeyDoes) {
    enum class Then { Restarts, Replays, LeavesForTheMenu, StaysOnGameOver };
    struct Case {
        const char* name;
        float after;
        Vector2 at;
        Then then;
    };
    const Case cases[] = {
        {"Press ENTER to Restart", 2.1f, {640, 100}, Then::Restarts},
        {"R: WATCH REPLAY", 2.1f, {640, 132}, Then::Replays},
        {"BACKSPACE: MAIN MENU", 2.1f, {640, 160}, Then::LeavesForTheMenu},
        {"restart before the result", 1.6f, {640, 100}, Then::StaysOnGameOver},
        {"the menu hint before the result", 1.6f, {640, 160}, Then::StaysOnGameOver},
        {"the headline", 2.1f, {640, 360}, Then::StaysOnGameOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlay();
        LoseLastLife();
        RunFor(c.after);
        ClickOn(c.at);
        switch (c.then) {
            case Then::Restarts:
                EXPECT_NE(Current<PrePlayState>(), nullptr);
                break;
            case Then::Replays:
                EXPECT_TRUE(Scene().ReplayRunning());
                break;
            case Then::LeavesForTheMenu:
                EXPECT_EQ(currentScene, FindScene("MainMenuScene"));
                break;
            case Then::StaysOnGameOver:
                EXPECT_EQ(currentScene, &Scene());
                EXPECT_NE(Current<GameOverState>(), nullptr);
                EXPECT_FALSE(Scene().ReplayRunning());
                break;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(PromptClicks, TheHintUnderThePointerIsLit) {
    StartPlay();
    LoseLastLife();
    RunFor(2.1f);
    PointAt(Vector2{640, 160});
    EXPECT_TRUE(PromptLit());
    PointAt(Vector2{640, 360});
    EXPECT_FALSE(PromptLit());
}

}  // namespace
