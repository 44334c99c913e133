// The game-over screen's way back to the main menu (BACKSPACE, or the gamepad's BACK),
// after the same short wait as the restart, and the hints that name the player's keys.
#include <gtest/gtest.h>
#include <raylib.h>

#include <string>
#include <vector>

#include "WholeRunSupport.hpp"
#include "gameplay/Hud.hpp"
#include "input/Bindings.hpp"
#include "settings/Settings.hpp"

namespace {

InputCode Key(int key) {
    return InputCode{InputCode::Kind::Key, key};
}
InputCode Pad(int button) {
    return InputCode{InputCode::Kind::PadButton, button};
}

class GameOverMenu : public WholeRun {
protected:
    void TearDown() override {
        gameSettings = Settings{};
        WholeRun::TearDown();
    }
};

// Too early, the key does nothing; once restarting is allowed it leaves for the menu, with
// the menu's music, and START GAME then begins a fresh run.
TEST_F(GameOverMenu, TheMainMenuKeyLeavesOnlyOnceRestartingIsAllowed) {
    fake::PlugGamepad(0);
    for (const KeyOrPadButton& c :
         {ByKey("BACKSPACE", KEY_BACKSPACE), ByPad("BACK", GAMEPAD_BUTTON_MIDDLE_LEFT)}) {
        SCOPED_TRACE(c.name);
        const auto press = [&] { PressThrough(c, [this] { Frame(); }); };
        StartPlay();
        LoseLastLife();
        RunFor(1.3f);
        press();
        EXPECT_EQ(currentScene, &Scene()) << "before the restart's wait is over";
        ASSERT_NE(Current<GameOverState>(), nullptr);
        RunFor(0.3f);
        press();
        EXPECT_EQ(currentScene, FindScene("MainMenuScene"));
        EXPECT_TRUE(Playing("resources/wave.ogg"));
        ClickStartGame();
        ASSERT_EQ(currentScene, &Scene());
        EXPECT_NE(Current<PrePlayState>(), nullptr);
        EXPECT_EQ(Session().score, 0);
        RunFor(0.6f);
    }
}

// Today's words with the default keys; the gamepad's labels while it is in use; the keys
// the player bound otherwise.
TEST(GameOverHints, NameTheKeysOfTheDeviceInUse) {
    Bindings rebound = DefaultBindings();
    Rebind(rebound, Action::Confirm, Key(KEY_SPACE));
    Rebind(rebound, Action::WatchReplay, Key(KEY_T));
    Rebind(rebound, Action::MainMenu, Key(KEY_Q));
    Rebind(rebound, Action::FastForward, Key(KEY_G));
    Rebind(rebound, Action::MainMenu, Pad(GAMEPAD_BUTTON_LEFT_TRIGGER_1));
    struct Case {
        const char* name;
        const Bindings& bindings;
        Device device;
        std::vector<std::string> texts;  // restart, watch replay, main menu, replay keys
    };
    const Case cases[] = {
        {"default keyboard",
         DefaultBindings(),
         Device::KeyboardMouse,
         {"Press ENTER to Restart", "R: WATCH REPLAY", "BACKSPACE: MAIN MENU",
          "F: 4x SPEED    ENTER or R: END"}},
        {"default gamepad",
         DefaultBindings(),
         Device::Gamepad,
         {"Press START to Restart", "Y: WATCH REPLAY", "BACK: MAIN MENU",
          "RB: 4x SPEED    START or Y: END"}},
        {"rebound keyboard",
         rebound,
         Device::KeyboardMouse,
         {"Press SPACE to Restart", "T: WATCH REPLAY", "Q: MAIN MENU",
          "G: 4x SPEED    SPACE or T: END"}},
        {"rebound gamepad",
         rebound,
         Device::Gamepad,
         {"Press START to Restart", "Y: WATCH REPLAY", "LB: MAIN MENU",
          "RB: 4x SPEED    START or Y: END"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> texts = {
            RestartPromptText(c.bindings, c.device), WatchReplayHintText(c.bindings, c.device),
            MainMenuHintText(c.bindings, c.device), ReplayKeysText(c.bindings, c.device)};
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

// From two seconds on the three hints stand one under another without touching, and they
// follow the device the player touches and the keys the player binds.
TEST_F(GameOverMenu, TheHintsStandApartAndNameThePlayersKeys) {
    StartPlay();
    LoseLastLife();
    RunFor(2.1f);
    std::vector<fake::DrawCall> texts = TextsDrawn();
    const char* lines[] = {"Press ENTER to Restart", "R: WATCH REPLAY", "BACKSPACE: MAIN MENU"};
    float above = 0.0f;
    for (const char* line : lines) {
        const fake::DrawCall* drawn = FindText(texts, line);
        ASSERT_NE(drawn, nullptr) << line;
        const Vector2 size = MeasureTextEx(defaultData.font, line, drawn->size, 0.0f);
        EXPECT_GE(drawn->position.y, above) << line << " overlaps the line above";
        above = drawn->position.y + size.y;
    }

    Rebind(gameSettings.bindings, Action::MainMenu, Key(KEY_Q));
    EXPECT_NE(FindText(TextsDrawn(), "Q: MAIN MENU"), nullptr);
    fake::PlugGamepad(0);
    PressThrough(ByPad("up", GAMEPAD_BUTTON_LEFT_FACE_UP), [this] { Frame(); });
    texts = TextsDrawn();
    EXPECT_NE(FindText(texts, "BACK: MAIN MENU"), nullptr);
    EXPECT_NE(FindText(texts, "Y: WATCH REPLAY"), nullptr);
}

}  // namespace
