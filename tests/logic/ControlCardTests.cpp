// The intro's controls: the picture while the player's keys on the device in use are the
// game's own, and a card listing the player's keys otherwise, rising and fading in with
// the picture's place and timing.
#include <gtest/gtest.h>
#include <raylib.h>

#include <string>
#include <vector>

#include "WholeRunSupport.hpp"
#include "gameplay/ControlCard.hpp"
#include "gameplay/SceneNames.hpp"
#include "settings/Settings.hpp"
#include "ui/TextureImage.hpp"

namespace {

// Runs the intro through whole frames and checks which of two elements it shows, then checks the
// card's rows and the picture's fit straight from a set of bindings. The fixture looks both
// elements up by key on every call, so no pointer is kept across a change of scene. The scene
// tests change the global gameSettings before starting the intro, and TearDown puts the defaults
// back so that no rebind reaches the next test.
class IntroControls : public WholeRun {
protected:
    void TearDown() override {
        gameSettings = Settings{};
        WholeRun::TearDown();
    }
    TextureImage& Picture() { return *Scene().FindUIElement<TextureImage>(kControlImageKey); }
    ControlCard& Card() { return *Scene().FindUIElement<ControlCard>(kControlCardKey); }
    // The picture is asked first, so with both visible this still answers "picture"; an empty
    // string means that neither is visible.
    std::string Shown() {
        if (Picture().visible) return "picture";
        return Card().visible ? "card" : "";
    }
};

TEST_F(IntroControls, ThePlayersOwnKeysOnTheDeviceInUseShowACardInThePicturesPlace) {
    struct Case {
        const char* name;
        // A value of 0 stands for no rebind, which is how the defaults case leaves the bindings
        // alone.
        InputCode rebound;
        bool onGamepad;
        const char* shown;
    };
    const Case cases[] = {
        {"defaults", InputCode{}, false, "picture"},
        {"keyboard rebound, keyboard in use", {InputCode::Kind::Key, KEY_UP}, false, "card"},
        {"keyboard rebound, gamepad in use", {InputCode::Kind::Key, KEY_UP}, true, "picture"},
        {"gamepad rebound, gamepad in use",
         {InputCode::Kind::PadButton, GAMEPAD_BUTTON_RIGHT_FACE_UP},
         true,
         "card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings outlive a case, so each one starts from the defaults; otherwise the SPEED
        // UP rebind would carry over.
        gameSettings = Settings{};
        if (c.rebound.value != 0) Rebind(gameSettings.bindings, Action::SpeedUp, c.rebound);
        if (c.onGamepad) fake::PlugGamepad(0);
        ChangeScene(FindScene("MainMenuScene"));
        StartIntro();
        if (c.onGamepad) {
            Frame();  // START GAME's button let go: the mouse's last touch
            // Being plugged in is not relied on: a button held for a whole frame makes the gamepad
            // the device last used.
            fake::HoldGamepadButton(0, GAMEPAD_BUTTON_LEFT_FACE_UP);
            Frame();
            fake::ReleaseGamepadButton(0, GAMEPAD_BUTTON_LEFT_FACE_UP);
        }
        // Stops at the first frame that shows either element. After 1200 frames it gives up, and
        // the empty answer then fails the check below instead of looping for ever.
        for (int i = 0; i < 20 * 60 && Shown().empty(); ++i) Frame();
        EXPECT_EQ(Shown(), c.shown);
        // Shown() cannot report both at once, so the overlap needs a check of its own.
        EXPECT_FALSE(Picture().visible && Card().visible);
        if (c.onGamepad) fake::UnplugGamepad(0);
    }
}

// Halfway through the rise the card stands where the picture stands, as faint as it is;
// once play starts it goes with the picture.
TEST_F(IntroControls, TheCardRisesAndFadesWithThePictureAndGoesWhenPlayStarts) {
    Rebind(gameSettings.bindings, Action::Fire, InputCode{InputCode::Kind::Key, KEY_J});
    StartIntro();
    RunFor(0.2f);
    ASSERT_EQ(Shown(), "card");
    EXPECT_EQ(Card().transform.translation.y, Picture().transform.translation.y);
    EXPECT_EQ(Card().alpha, Picture().tint.a);
    // Proves that the sample was taken during the fade. Once both are opaque, the equal alphas
    // above would say little about fading together.
    EXPECT_LT(Card().alpha, 255);
    RunFor(1.0f);
    EXPECT_EQ(Card().alpha, 255);
    EXPECT_FLOAT_EQ(Card().transform.translation.y, 360.0f);
    PressEnter();
    EXPECT_EQ(Shown(), "");
}

TEST(ControlCardRows, ListTheFlightStartAndPauseKeysOfTheDevice) {
    Bindings bindings = DefaultBindings();
    // Only a keyboard key moves, so the gamepad's rows stay at their defaults and the picture
    // still fits that device alone.
    Rebind(bindings, Action::TurnLeft, InputCode{InputCode::Kind::Key, KEY_LEFT});
    std::string keyboard;
    for (const auto& row : ControlCardRows(bindings, Device::KeyboardMouse)) {
        keyboard += row.action + "=" + row.keys + "; ";
    }
    // Joining the rows into one string checks their order, wording and number in a single
    // comparison.
    EXPECT_EQ(keyboard,
              "SPEED UP=W; SLOW DOWN=S; TURN LEFT=LEFT; TURN RIGHT=D; FIRE=LEFT MOUSE; "
              "FLARE=RIGHT MOUSE; START PLAY=ENTER or SPACE; PAUSE=P; ");
    std::string gamepad;
    for (const auto& row : ControlCardRows(bindings, Device::Gamepad)) {
        gamepad += row.action + "=" + row.keys + "; ";
    }
    EXPECT_EQ(gamepad,
              "SPEED UP=RT; SLOW DOWN=LT; TURN LEFT=D-PAD LEFT; TURN RIGHT=D-PAD RIGHT; "
              "FIRE=A or RB; FLARE=B or LB; START PLAY=START; PAUSE=START; FLY=LEFT STICK; ");
    EXPECT_FALSE(ControlPictureFits(bindings, Device::KeyboardMouse));
    EXPECT_TRUE(ControlPictureFits(bindings, Device::Gamepad));
}

}  // namespace
