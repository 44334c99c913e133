// The main menu as a player meets it: buttons that lead on, the bobbing logo, the glow
// under the pointer and the bursts that clicks leave behind, the keyboard's and the
// gamepad's focus, and the options screen opened over it.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTestSupport.hpp"
#include "WholeRunSupport.hpp"
#include "app/Game.hpp"
#include "frontend/MainMenuScene.hpp"
#include "scene/SceneRegistry.hpp"
#include "settings/Settings.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Button.hpp"
#include "ui/TextureImage.hpp"

namespace {

class MainMenuTest : public RunningGame {
protected:
    // The camera settles on the menu's view in its first update, after the menu's.
    void SetUp() override {
        RunningGame::SetUp();
        RunFrame();
    }
    MainMenuScene& Menu() { return *static_cast<MainMenuScene*>(FindScene("MainMenuScene")); }

    // The world point the menu's view shows under a screen point. The view follows the
    // gameplay scene's fighter from start-up on, so it is read from the camera.
    static Vector2 WorldUnder(Vector2 screen) {
        const Camera2D& view = cameraObject->camera;
        return Vector2{view.target.x + (screen.x - view.offset.x) / view.zoom,
                       view.target.y + (screen.y - view.offset.y) / view.zoom};
    }

    // The pointer arrives and presses within one frame: the click is handled before the
    // move, so a button is hit at its size at rest. The release is seen by the next frame.
    void ClickArrivingAt(Vector2 position) {
        fake::MoveMouse(position);
        fake::TapButton(MOUSE_BUTTON_LEFT);
        RunFrame();
    }
};

TEST_F(MainMenuTest, ButtonsLeadToTheirScenesAndClickAfterTheSwitch) {
    struct Case {
        Vector2 point;
        const char* scene;
    };
    for (Case c : {Case{{640, 450}, "GameplayScene"}, Case{{640, 520}, "CreditScene"}}) {
        SCOPED_TRACE(c.scene);
        ChangeScene(FindScene("MainMenuScene"));
        fake::NextFrame();
        ClickArrivingAt(c.point);
        EXPECT_EQ(currentScene, FindScene(c.scene));
        EXPECT_TRUE(Menu().clickBursts.empty());  // the menu did not update in that frame
    }
}

TEST_F(MainMenuTest, LeavingStopsTheMenuMusicBeforeTheClickSoundAndComingBackRestartsIt) {
    fake::MoveMouse(Vector2{640, 520});
    fake::TapButton(MOUSE_BUTTON_LEFT);
    UpdateFrame();
    ChangeScene(FindScene("MainMenuScene"));
    std::vector<std::string> audio;
    for (const auto& call : fake::state().audio) {
        if (call.function != "UpdateMusicStream") audio.push_back(call.function + " " + call.asset);
    }
    EXPECT_EQ(audio, (std::vector<std::string>{"StopMusicStream resources/wave.ogg",
                                               "PlaySound resources/click.ogg",
                                               "PlayMusicStream resources/wave.ogg"}));
}

TEST_F(MainMenuTest, StartGameCoversItsRectangleAtRestEdgesIncluded) {
    struct Case {
        Vector2 point;
        bool starts;
    };
    for (Case c : {Case{{515, 425}, true}, Case{{765, 475}, true}, Case{{514, 450}, false},
                   Case{{640, 476}, false}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        ChangeScene(FindScene("MainMenuScene"));
        fake::NextFrame();  // the previous click's release
        ClickArrivingAt(c.point);
        EXPECT_EQ(currentScene == FindScene("GameplayScene"), c.starts);
    }
}

TEST_F(MainMenuTest, QuitGameSetsTheQuitFlagAndStillLeavesABurst) {
    ClickArrivingAt(Vector2{640, 590});
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(currentScene, FindScene("MainMenuScene"));
    EXPECT_EQ(Menu().clickBursts.size(), 1u);
    quitRequested = false;
}

TEST_F(MainMenuTest, AClickOnTheSkyLeavesABurstAtThatPointOfTheWorld) {
    ClickArrivingAt(Vector2{100, 100});
    ASSERT_EQ(Menu().clickBursts.size(), 1u);
    // At zoom 0.5 the screen point lies twice as far from the view's centre in the world.
    ASSERT_FLOAT_EQ(cameraObject->camera.zoom, 0.5f);
    const Vector2 expected = WorldUnder(Vector2{100, 100});
    const Vector3 at = Menu().clickBursts[0]->transform.translation;
    EXPECT_FLOAT_EQ(at.x, cameraObject->camera.target.x - 1080.0f);
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.y, expected.y);
    EXPECT_EQ(Menu().clickBursts[0]->particles.size(), 10u);
}

TEST_F(MainMenuTest, BurstsLiveAndDieIndependentlyKeepingTheirOrder) {
    for (float x : {100.0f, 200.0f, 300.0f}) {
        ClickArrivingAt(Vector2{x, 100});
        RunFrame();
    }
    ASSERT_EQ(Menu().clickBursts.size(), 3u);
    Particle_PulseOnce* first = Menu().clickBursts[0].get();
    Particle_PulseOnce* last = Menu().clickBursts[2].get();
    for (auto& particle : Menu().clickBursts[1]->particles) particle->age = 1.0f;
    RunFrame();
    ASSERT_EQ(Menu().clickBursts.size(), 2u);
    EXPECT_EQ(Menu().clickBursts[0].get(), first);
    EXPECT_EQ(Menu().clickBursts[1].get(), last);
    RunFrames(60);  // a burst lives one second
    EXPECT_TRUE(Menu().clickBursts.empty());
}

TEST_F(MainMenuTest, TheGlowTrailsThePointerInWorldCoordinates) {
    fake::MoveMouse(Vector2{1280, 720});
    RunFrame();
    const Vector3 at = Menu().cursorEmitter->transform.translation;
    const Vector2 expected = WorldUnder(Vector2{1280, 720});
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.y, expected.y);
    EXPECT_FLOAT_EQ(at.y, cameraObject->camera.target.y + 720.0f);
    EXPECT_EQ(Menu().cursorEmitter->particles.size(), 2u);
    EXPECT_FLOAT_EQ(Menu().cursorEmitter->lifetime, 0.4f);
}

TEST_F(MainMenuTest, TheLogoBobsTwentyPixelsEveryTwoSeconds) {
    auto* logo = Menu().FindUIElement<AnimatedTextureImage>("logoImage");
    ASSERT_NE(logo, nullptr);
    logo->elapsed = 0.0f;
    fake::state().frameTime = 0.5f;
    RunFrame();
    EXPECT_NEAR(logo->transform.translation.y, 220.0f, 1e-3f);
    RunFrames(2);
    EXPECT_NEAR(logo->transform.translation.y, 180.0f, 1e-3f);
    EXPECT_EQ(logo->transform.translation.x, 640.0f);
}

// A logo twice as wide as it is high.
class WideLogoTest : public MainMenuTest {
protected:
    void BeforeStart() override {
        fake::state().textureSizes["resources/logo.png"] = Vector2{512, 256};
    }
};

TEST_F(WideLogoTest, TheLogoKeepsItsProportionsAtTwoHundredPixelsHighOnBothScreens) {
    for (const char* scene : {"MainMenuScene", "CreditScene"}) {
        SCOPED_TRACE(scene);
        auto* logo = FindScene(scene)->FindUIElement<TextureImage>("logoImage");
        ASSERT_NE(logo, nullptr);
        EXPECT_FLOAT_EQ(logo->size.x, 400.0f);
        EXPECT_FLOAT_EQ(logo->size.y, 200.0f);
    }
    UpdateFrame();
    DrawFrame();
    const auto pictures = fake::DrawsOf("DrawTexturePro");
    const auto drawn = std::find_if(pictures.begin(), pictures.end(), [](const auto& picture) {
        return picture.texturePath == "resources/logo.png";
    });
    ASSERT_NE(drawn, pictures.end());
    EXPECT_FLOAT_EQ(drawn->dest.width, 400.0f);
    EXPECT_FLOAT_EQ(drawn->dest.height, 200.0f);
    EXPECT_FLOAT_EQ(drawn->source.width, 512.0f);
}

TEST_F(MainMenuTest, ThePointerOverStartGameGrowsIt) {
    auto* start = Menu().FindUIElement<Button>("gameStartButton");
    fake::MoveMouse(Vector2{640, 450});
    RunFrames(10);
    EXPECT_NEAR(start->size.x, 300.0f, 1.0f);
    fake::MoveMouse(Vector2{100, 100});
    RunFrames(10);
    EXPECT_NEAR(start->size.x, 250.0f, 1.0f);
}

}  // namespace

// A gamepad alone: the d-pad walks a focus over the buttons with the pointer's hover look,
// stopping at either end, the mouse moving takes the focus back, and A presses the focused
// button: START GAME reaches the gameplay scene.
class MainMenuGamepadTest : public MainMenuTest {
protected:
    void PressPad(int button) {
        fake::HoldGamepadButton(pad, button);
        RunFrame();
        fake::ReleaseGamepadButton(pad, button);
        RunFrame();
    }
    int pad = 0;  // the slot the controller is plugged into
    // The buttons showing the hover look, top to bottom: S (START GAME), C, Q, O (OPTIONS).
    std::string Hovered() {
        std::string hovered;
        for (const auto& [name, letter] :
             {std::pair{"gameStartButton", 'S'}, std::pair{"creditButton", 'C'},
              std::pair{"gameQuitButton", 'Q'}, std::pair{"optionsButton", 'O'}}) {
            if (Menu().FindUIElement<Button>(name)->hovered) hovered += letter;
        }
        return hovered;
    }
};

TEST_F(MainMenuGamepadTest, TheDpadMovesTheFocusAndTheMouseTakesItBack) {
    fake::PlugGamepad(0);
    RunFrame();
    EXPECT_EQ(Hovered(), "");
    std::string walk;
    for (int button : {GAMEPAD_BUTTON_LEFT_FACE_DOWN, GAMEPAD_BUTTON_LEFT_FACE_DOWN,
                       GAMEPAD_BUTTON_LEFT_FACE_DOWN, GAMEPAD_BUTTON_LEFT_FACE_DOWN,
                       GAMEPAD_BUTTON_LEFT_FACE_UP}) {
        PressPad(button);
        walk += Hovered() + " ";
    }
    EXPECT_EQ(walk, "S C Q O Q ");
    // The focused button grows as the pointer's hover makes it grow.
    RunFrames(10);
    auto* quit = Menu().FindUIElement<Button>("gameQuitButton");
    EXPECT_NEAR(quit->currentScale, quit->hoverScale, 1e-3f);

    fake::MoveMouse(Vector2{640, 450});
    RunFrame();
    EXPECT_EQ(Hovered(), "S");
    // A with the focus taken back presses nothing, even with the pointer on a button.
    PressPad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    EXPECT_EQ(currentScene, FindScene("MainMenuScene"));
    // The pad takes the focus again where it starts, and the pointer's hover goes.
    PressPad(GAMEPAD_BUTTON_LEFT_FACE_DOWN);
    PressPad(GAMEPAD_BUTTON_LEFT_FACE_DOWN);
    EXPECT_EQ(Hovered(), "C");
}

TEST_F(MainMenuGamepadTest, APressesTheFocusedButton) {
    pad = 1;
    fake::PlugGamepad(pad);
    PressPad(GAMEPAD_BUTTON_LEFT_FACE_DOWN);
    PressPad(GAMEPAD_BUTTON_LEFT_FACE_DOWN);
    ASSERT_EQ(Hovered(), "C");
    fake::state().keepLogsAcrossFrames = true;
    fake::HoldGamepadButton(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    RunFrame();
    EXPECT_EQ(currentScene, FindScene("CreditScene"));
    const auto sounds = fake::AudioAssetsOf("PlaySound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "resources/click.ogg"), 1);
    fake::ReleaseGamepadButton(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    RunFrames(3);
    // A again leaves the credits; the menu comes back with no focus, and the first push lands
    // on START GAME.
    PressPad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    EXPECT_EQ(currentScene, FindScene("MainMenuScene"));
    EXPECT_EQ(Hovered(), "");
    PressPad(GAMEPAD_BUTTON_LEFT_FACE_UP);
    fake::HoldGamepadButton(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    RunFrame();
    EXPECT_EQ(currentScene, FindScene("GameplayScene"));
}

// The keyboard alone: UP and DOWN walk the same focus, ENTER presses the focused button,
// and BACKSPACE means nothing on the menu itself.
class MainMenuKeyboardTest : public MainMenuGamepadTest {
protected:
    // A tap and a frame to let go, so that the same key can be pressed again.
    void Key(int key) {
        fake::Tap(key);
        RunFrames(2);
    }
    // From no focus, DOWN `downs` times.
    void FocusBy(int downs) {
        Menu().focus.Clear();
        for (int i = 0; i < downs; ++i) Key(KEY_DOWN);
    }
};

TEST_F(MainMenuKeyboardTest, UpAndDownWalkTheButtonsTopToBottomIncludingOptions) {
    std::string walk;
    for (int key : {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_UP, KEY_UP}) {
        Key(key);
        walk += Hovered() + " ";
    }
    EXPECT_EQ(walk, "S C Q O O Q C ");
    Key(KEY_BACKSPACE);
    EXPECT_EQ(currentScene, &Menu());
    EXPECT_EQ(Hovered(), "C");
}

TEST_F(MainMenuKeyboardTest, EnterPressesTheFocusedButton) {
    const auto reached = [this]() -> std::string {
        if (quitRequested) return "quit";
        for (const char* scene : {"GameplayScene", "CreditScene"}) {
            if (currentScene == FindScene(scene)) return scene;
        }
        return Menu().OptionsOpen() ? "options" : "MainMenuScene";
    };
    struct Case {
        int downs;
        std::string reached;
    };
    for (const Case& c :
         {Case{1, "GameplayScene"}, Case{2, "CreditScene"}, Case{3, "quit"}, Case{4, "options"}}) {
        ChangeScene(&Menu());
        FocusBy(c.downs);
        Key(KEY_ENTER);
        EXPECT_EQ(reached(), c.reached) << c.downs << " down";
        quitRequested = false;
    }
}

// Over the menu the options screen hears everything: the menu's buttons take no click,
// move or press, while the logo bobs on. BACKSPACE closes the screen, its focus kept.
TEST_F(MainMenuKeyboardTest, TheOptionsScreenTakesEveryInputUntilItCloses) {
    auto* logo = Menu().FindUIElement<AnimatedTextureImage>("logoImage");
    FocusBy(4);
    Key(KEY_ENTER);
    ASSERT_TRUE(Menu().OptionsOpen());
    const float logoY = logo->transform.translation.y;
    Key(KEY_UP);
    EXPECT_EQ(Hovered(), "O") << "the menu's focus stays where it was";
    EXPECT_NE(logo->transform.translation.y, logoY);
    // The screen's BACK lies over QUIT GAME: a click there closes it and quits nothing.
    fake::MoveMouse(Vector2{640, 592});
    fake::TapButton(MOUSE_BUTTON_LEFT);
    RunFrame();
    EXPECT_FALSE(Menu().OptionsOpen());
    EXPECT_FALSE(quitRequested);
    EXPECT_TRUE(Menu().clickBursts.empty()) << "the click was the options screen's";

    FocusBy(4);
    Key(KEY_ENTER);
    RunFrame();
    Key(KEY_BACKSPACE);
    EXPECT_FALSE(Menu().OptionsOpen());
    EXPECT_EQ(Hovered(), "O");
    Key(KEY_ENTER);
    EXPECT_TRUE(Menu().OptionsOpen()) << "ENTER opens them again";
}

// Waiting for a new binding, the screen hears every key: M binds, and mutes nothing.
TEST_F(MainMenuKeyboardTest, AKeyTakenForABindingNeitherMutesNorFillsTheScreen) {
    FocusBy(4);
    Key(KEY_ENTER);
    for (int i = 0; i < 7; ++i) Key(KEY_DOWN);
    Key(KEY_ENTER);  // the controls page, on SPEED UP's key
    for (int key : {KEY_M, KEY_F11}) {
        Key(KEY_ENTER);
        Key(key);
        EXPECT_TRUE(
            Binds(gameSettings.bindings, Action::SpeedUp, InputCode{InputCode::Kind::Key, key}));
    }
    EXPECT_EQ(fake::state().masterVolume, 1.0f);
    EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    gameSettings = Settings{};
}

TEST_F(MainMenuTest, AClickOnOptionsOpensTheScreenAndLeavesABurst) {
    ClickArrivingAt(Vector2{640, 660});
    EXPECT_TRUE(Menu().OptionsOpen());
    EXPECT_EQ(currentScene, &Menu());
    EXPECT_EQ(Menu().clickBursts.size(), 1u);
}

namespace {

// Back from a run or from the credits, the menu shows as it first opened: the button that
// led away is neither lit nor still pressing, no button has the keyboard's focus, and only
// a button under the pointer is lit, without waiting for the pointer to move.
class MenuComingBack : public WholeRun {
protected:
    enum class Leave { ClickStartGame, EnterOnStartGame, ClickCredits };
    enum class Back { PauseMenuByKeys, BackspaceAtGameOver, ClickInCredits };

    MainMenuScene& Menu() { return *static_cast<MainMenuScene*>(FindScene("MainMenuScene")); }
    // A tap and a frame to let go, so that the same key can be pressed again.
    void Press(int key) {
        fake::Tap(key);
        Frame();
        Frame();
    }
    void LeaveMenu(Leave way) {
        if (way == Leave::ClickStartGame) ClickStartGame();
        if (way == Leave::EnterOnStartGame) {
            Press(KEY_DOWN);
            Press(KEY_ENTER);
        }
        if (way == Leave::ClickCredits) {
            fake::MoveMouse(Vector2{640, 520});
            Frame();
            fake::TapButton(MOUSE_BUTTON_LEFT);
            Frame();
        }
    }
    // The intro is seen once and then skipped at each start, once the fly-in is over.
    bool IntroOver() {
        const auto* intro = Current<PrePlayState>();
        return Scene().readyToStart && intro && intro->flyInTimer < 0.0f;
    }
    void PlayUntilPlayBegins() {
        for (int i = 0; i < 20 * 60 && !IntroOver(); ++i) Frame();
        PressEnter();
        ASSERT_NE(Current<MainPlayState>(), nullptr);
    }
    // The pointer is somewhere else by the time the way back is taken.
    void ComeBack(Back way, Vector2 pointer) {
        if (way != Back::ClickInCredits) PlayUntilPlayBegins();
        fake::MoveMouse(pointer);
        Frame();
        if (way == Back::PauseMenuByKeys) {
            Press(KEY_P);
            for (int i = 0; i < 3; ++i) Press(KEY_DOWN);  // RESUME, OPTIONS, MAIN MENU
            fake::Tap(KEY_ENTER);
        } else if (way == Back::BackspaceAtGameOver) {
            LoseLastLife();
            RunFor(1.6f);
            fake::Tap(KEY_BACKSPACE);
        } else {
            fake::TapButton(MOUSE_BUTTON_LEFT);
        }
        Frame();
    }
    // The buttons that look anything but at rest, top to bottom: S (START GAME), C, Q, O.
    std::string Lit() {
        std::string lit;
        for (const auto& [name, letter] :
             {std::pair{"gameStartButton", 'S'}, std::pair{"creditButton", 'C'},
              std::pair{"gameQuitButton", 'Q'}, std::pair{"optionsButton", 'O'}}) {
            const Button& button = *Menu().FindUIElement<Button>(name);
            if (button.hovered || button.currentScale > 1.001f || button.pressFrame >= 0) {
                lit += letter;
            }
        }
        return lit;
    }
};

TEST_F(MenuComingBack, TheMenuComesBackAtRestWithOnlyTheButtonUnderThePointerLit) {
    struct Case {
        const char* name;
        Leave leave;
        Back back;
        Vector2 pointer;  // where it rests on the way back
        const char* lit;
    };
    const Case cases[] = {
        {"START GAME clicked, back by the pause menu's keys, pointer off the buttons",
         Leave::ClickStartGame,
         Back::PauseMenuByKeys,
         {100, 100},
         ""},
        {"START GAME clicked, back by the pause menu's keys, pointer on CREDITS",
         Leave::ClickStartGame,
         Back::PauseMenuByKeys,
         {640, 520},
         "C"},
        {"ENTER on START GAME, BACKSPACE at the game over",
         Leave::EnterOnStartGame,
         Back::BackspaceAtGameOver,
         {100, 100},
         ""},
        {"CREDITS clicked, a click anywhere back",
         Leave::ClickCredits,
         Back::ClickInCredits,
         {100, 100},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaveMenu(c.leave);
        ASSERT_NE(currentScene, &Menu());
        ComeBack(c.back, c.pointer);
        ASSERT_EQ(currentScene, &Menu());
        Frame();
        EXPECT_EQ(Lit(), c.lit);
        EXPECT_EQ(Menu().focus.focused, -1);
        auto* start = Menu().FindUIElement<Button>("gameStartButton");
        EXPECT_FLOAT_EQ(start->size.x, start->baseSize.x);
        fake::MoveMouse(Vector2{100, 100});
        RunFor(0.2f);
    }
}

}  // namespace
