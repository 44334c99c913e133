// The options screen as a player meets it with each input alone: values changed at once,
// the focus that shows where the keyboard or the gamepad is, new bindings taken from the
// next press (and given up after five seconds), and the ways back out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "input/PlayerInput.hpp"
#include "options/OptionsDrawing.hpp"
#include "options/OptionsLayout.hpp"
#include "options/OptionsMenu.hpp"
#include "options/OptionsRows.hpp"
#include "settings/Settings.hpp"

namespace {

// Focused() looks for this colour among the drawn boxes, so it has to match the colour the screen
// gives its focus.
constexpr Color kSky{65, 166, 246, 255};
constexpr int kPad = 0;

Vector2 Centre(Rectangle area) {
    return Vector2{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

// Alpha is left out of the comparison, so a translucent box of the same colour still counts as the
// focus.
bool SameColour(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The screen opened over a 1280 x 720 window, read through the game's own input reader,
// with `changed` applied as the game applies it.
class OptionsMenuTest : public ::testing::Test {
public:  // the tables' steps drive the screen through these
    void SetUp() override { StartFresh(); }
    void TearDown() override {
        gameSettings = Settings{};
        CloseWindow();
    }

    // A fresh fake, the default settings and the screen just opened; each case of a table
    // starts here.
    void StartFresh() {
        // The reset comes first, since the window, the gamepad and the assets below are all set up
        // on the fresh fake. It also puts back the frame time that some cases raise to half a
        // second.
        fake::Reset();
        gameSettings = Settings{};
        changes.clear();
        closings = 0;
        clicks = 0;
        // A new reader forgets what the previous case was still holding down.
        reader = InputReader{};
        InitWindow(1280, 720, "options");
        fake::PlugGamepad(kPad);
        data.font = LoadFontEx(fake::kFontPath, 64, nullptr, 0);
        data.clickSound = LoadSound("resources/click.ogg");
        data.buttonTexture = LoadTexture("resources/button.png");
        // The menu object is not rebuilt between the cases of a table, so Open() alone has to
        // bring it back to the main page, even after a case that ended on the controls page or
        // closed the screen.
        menu.Open();
        Frame();  // the frame that opened it
    }

    // One frame: the input read, the screen updated and drawn, then the next frame's input.
    void Frame() {
        // The bindings are looked up anew each frame, so one that changes during this Update()
        // counts from the next read. Drawing comes after the update, which lets a test see the
        // result of a press in the frame of the press itself.
        menu.Update(reader.Read(gameSettings.bindings));
        menu.Draw();
        // The fake keeps its draw calls and sounds for the current frame only. Both are collected
        // before NextFrame(), so `drawn` shows the last finished frame while `clicks` adds up over
        // all frames since StartFresh().
        drawn = fake::state().draws;
        clicks += static_cast<int>(fake::AudioAssetsOf("PlaySound").size());
        fake::NextFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Down for a frame and up for the next, as a key must be before it can be pressed again.
    void Key(int key) {
        fake::Tap(key);
        Frames(2);
    }
    // The pad's counterpart of Key(): two frames, the second with the button up, so that the same
    // button can be pressed twice in a row.
    void Pad(int button) {
        fake::HoldGamepadButton(kPad, button);
        Frame();
        fake::ReleaseGamepadButton(kPad, button);
        Frame();
    }
    // The pointer arrives (one frame), then clicks (the next); the release comes after.
    void ClickAt(Vector2 point) {
        fake::MoveMouse(point);
        Frame();
        fake::TapButton(MOUSE_BUTTON_LEFT);
        Frame();
    }
    void OpenControlsPage() {
        ClickAt(Centre(MainRowArea(OptionRow::Controls)));
        // The page must already be showing in the frame of the click, because no further frame
        // runs before this check. A failed ASSERT in a helper leaves only the helper; the calling
        // test goes on.
        ASSERT_TRUE(OnControlsPage());
    }
    // The page is recognised by a column heading that was drawn, so the answer is that of the last
    // frame and not of the menu's inner state.
    bool OnControlsPage() const { return Shows("KEYBOARD / MOUSE"); }
    // Chooses the button of the page now showing, so one and the same step can leave the controls
    // page first and the main page after it.
    Vector2 BackButton() const {
        return Centre(OnControlsPage() ? ControlsRowArea(kControlsBackRow)
                                       : MainRowArea(OptionRow::Back));
    }

    // The whole text must match. "CONTROLS" is therefore not found inside a longer note, and "0%"
    // is not found in "90%".
    bool Shows(const std::string& text) const {
        for (const fake::DrawCall& call : drawn) {
            if (call.function == "DrawTextEx" && call.text == text) return true;
        }
        return false;
    }
    // The text drawn first inside the sky-blue focus; empty when no focus shows.
    std::string Focused() const {
        const Rectangle* focus = nullptr;
        for (const fake::DrawCall& call : drawn) {
            const bool box = call.function == "DrawRectangle" || call.function == "DrawTexturePro";
            // Draw order matters here: a later sky-blue box replaces an earlier one, and text
            // counts only when it is drawn after its box and starts inside it.
            if (box && SameColour(call.color, kSky)) focus = &call.dest;
            if (focus && call.function == "DrawTextEx" && IsInside(*focus, call.position)) {
                return call.text;
            }
        }
        return "";
    }
    std::string CellShown(Action action, Device device) const {
        // The action's number doubles as its row on the controls page, so the two orders have to
        // stay the same.
        const Rectangle cell = CellArea(static_cast<int>(action), device);
        for (const fake::DrawCall& call : drawn) {
            if (call.function == "DrawTextEx" && IsInside(cell, call.position)) return call.text;
        }
        return "";
    }

    // Members are built in the order they are declared, so `data` stands above the menu that is
    // constructed from it.
    DefaultData data;
    InputReader reader;
    // One entry for each time the menu reports a change. An empty list shows that an input altered
    // nothing, which the values alone could not tell from a report of unchanged settings.
    std::vector<Settings> changes;
    int closings = 0;
    int clicks = 0;
    std::vector<fake::DrawCall> drawn;
    // The callbacks write to the fixture through `this`. The first both records the settings and
    // puts them in force, so the next frame reads input with the new bindings.
    OptionsMenu menu{data,
                     [this](const Settings& settings) {
                         changes.push_back(settings);
                         gameSettings = settings;
                     },
                     [this] { ++closings; }};
};

// The focus starts on the music row, so LEFT takes 100 to 90. Two steps down pass the effects row
// and reach the display row, where RIGHT turns WINDOW into FULLSCREEN. Moving the focus must
// neither report a change nor click, hence exactly two of each at the end.
TEST_F(OptionsMenuTest, EachInputAloneLowersTheMusicAndSwitchesToFullscreen) {
    const Rectangle music = ValueArea(OptionRow::MusicVolume);
    const Rectangle display = ValueArea(OptionRow::Display);
    struct Case {
        const char* way;
        std::function<void(OptionsMenuTest&)> walk;
    };
    const Case cases[] = {
        {"keyboard",
         [](OptionsMenuTest& t) {
             for (int key : {KEY_LEFT, KEY_DOWN, KEY_DOWN, KEY_RIGHT}) t.Key(key);
         }},
        {"gamepad",
         [](OptionsMenuTest& t) {
             for (int button : {GAMEPAD_BUTTON_LEFT_FACE_LEFT, GAMEPAD_BUTTON_LEFT_FACE_DOWN,
                                GAMEPAD_BUTTON_LEFT_FACE_DOWN, GAMEPAD_BUTTON_LEFT_FACE_RIGHT}) {
                 t.Pad(button);
             }
         }},
        {"mouse",
         [music, display](OptionsMenuTest& t) {
             t.ClickAt(Vector2{music.x + 10.0f, Centre(music).y});  // the "<"
             // A point 30 pixels in from the right end of the value, where a click steps it
             // forward.
             t.ClickAt(Vector2{display.x + display.width - 30.0f, Centre(display).y});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        StartFresh();
        c.walk(*this);
        // An ASSERT, because the lines below index both entries.
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_EQ(changes[0].musicVolume, 90);
        EXPECT_FALSE(changes[0].fullscreen);
        EXPECT_TRUE(changes[1].fullscreen);
        // Built from the defaults and compared as a whole, so a step that also disturbed some
        // other setting would fail here.
        Settings expected;
        expected.musicVolume = 90;
        expected.fullscreen = true;
        EXPECT_EQ(gameSettings, expected);
        EXPECT_EQ(clicks, 2);
        EXPECT_TRUE(Shows("90%"));
        EXPECT_TRUE(Shows("FULLSCREEN"));
    }
}

TEST_F(OptionsMenuTest, VolumesStopAtEitherEndAndTheOtherValuesGoRound) {
    // Every row of the table starts from these same settings and no result is carried over. Music
    // at 0 gives the lower end and the default effects volume of 100 the upper one.
    Settings quiet;
    quiet.musicVolume = 0;
    quiet.flashes = Flashes::Reduced;
    struct Case {
        OptionRow row;
        int step;  // 0: ENTER
        std::string before, after;
    };
    const Case cases[] = {
        {OptionRow::MusicVolume, -1, "0%", "0%"},
        {OptionRow::EffectsVolume, 1, "100%", "100%"},
        {OptionRow::EffectsVolume, 0, "100%", "0%"},
        {OptionRow::MusicVolume, 0, "0%", "10%"},
        {OptionRow::Flashes, 1, "REDUCED", "FULL"},
        {OptionRow::Rumble, 1, "FULL", "OFF"},
        {OptionRow::Rumble, -1, "FULL", "LOW"},
        {OptionRow::ScreenEffect, -1, "FULL", "OFF"},
        {OptionRow::ScreenShake, 1, "FULL", "REDUCED"},
        {OptionRow::Display, -1, "WINDOW", "FULLSCREEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OptionRowLabel(c.row) + std::string(" ") + std::to_string(c.step));
        EXPECT_EQ(OptionRowValue(c.row, quiet), c.before);
        // ENTER and the arrows differ at the ends of a volume: at 100, a step of +1 stays at 100
        // while the cycle goes round to 0. From 0 the cycle moves on to 10.
        const Settings after =
            c.step == 0 ? CycledSettings(c.row, quiet) : SteppedSettings(c.row, quiet, c.step);
        EXPECT_EQ(OptionRowValue(c.row, after), c.after);
        // CanStep() has to agree with what the step really does: false for the two volumes already
        // at their end, true wherever the value goes round. ENTER has no such question to answer.
        if (c.step != 0) {
            EXPECT_EQ(CanStep(c.row, quiet, c.step), c.before != c.after);
        }
    }
    // At 100 %, RIGHT changes nothing and tells the game nothing.
    Key(KEY_RIGHT);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(clicks, 0);
}

TEST_F(OptionsMenuTest, TheFocusStartsOnTheFirstEntryFollowsTheKeysAndThePointerTakesIt) {
    EXPECT_EQ(Focused(), "MUSIC VOLUME");
    Key(KEY_UP);  // stops at the top
    EXPECT_EQ(Focused(), "MUSIC VOLUME");
    // More presses than it takes to reach the last entry, so the surplus ones show that the focus
    // stays there and does not wrap to the top.
    for (int i = 0; i < 12; ++i) Key(KEY_DOWN);  // and at the bottom
    EXPECT_EQ(Focused(), "BACK");

    fake::MoveMouse(Centre(MainRowArea(OptionRow::ScreenShake)));
    Frame();
    EXPECT_EQ(Focused(), "SCREEN SHAKE");
    fake::MoveMouse(Vector2{40.0f, 40.0f});  // over nothing: no focus, and ENTER does nothing
    Frame();
    EXPECT_EQ(Focused(), "");
    // This press only hands the focus back to the keyboard. Had it also acted on SCREEN SHAKE, a
    // change would have been reported.
    Key(KEY_ENTER);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Focused(), "SCREEN SHAKE");  // the keyboard brings it back where it was
    Key(KEY_DOWN);
    EXPECT_EQ(Focused(), "FLASHES");
}

TEST_F(OptionsMenuTest, ThePressThatOpensTheScreenChoosesNothingOnIt) {
    // Opened again right before the frame in which ENTER goes down, so the first update sees a
    // fresh press that belongs to the opening. The second frame lets the key up, without which the
    // next ENTER would not count as a new press.
    menu.Open();
    fake::Tap(KEY_ENTER);
    Frames(2);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(menu.IsOpen());
    Key(KEY_ENTER);  // a press of its own cycles the music volume round
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].musicVolume, 0);
}

// Each way out is walked twice: once from the controls page, which must only lead back to the main
// page, and once from there, which closes the screen. The closing callback must have run once
// after both.
TEST_F(OptionsMenuTest, EveryWayBackClosesTheScreenOnceAndTheControlsPageGoesBackFirst) {
    struct Case {
        const char* way;
        std::function<void(OptionsMenuTest&)> leave;
    };
    const Case cases[] = {
        {"BACKSPACE", [](OptionsMenuTest& t) { t.Key(KEY_BACKSPACE); }},
        {"B", [](OptionsMenuTest& t) { t.Pad(GAMEPAD_BUTTON_RIGHT_FACE_RIGHT); }},
        {"BACK clicked", [](OptionsMenuTest& t) { t.ClickAt(t.BackButton()); }},
        {"BACK chosen",
         [](OptionsMenuTest& t) {
             // As many presses as the page has rows, which is enough from any starting row on
             // either page, since the focus stops at the bottom entry, BACK.
             for (int i = 0; i < kControlsRowCount; ++i) t.Key(KEY_DOWN);
             t.Key(KEY_ENTER);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        StartFresh();
        OpenControlsPage();
        c.leave(*this);
        EXPECT_TRUE(menu.IsOpen());
        EXPECT_FALSE(OnControlsPage());
        EXPECT_EQ(Focused(), "CONTROLS");
        c.leave(*this);
        EXPECT_FALSE(menu.IsOpen());
        EXPECT_EQ(closings, 1);
        // One more frame after closing: the menu is still updated and drawn, and must put nothing
        // on the screen.
        Frame();
        EXPECT_TRUE(drawn.empty());
        EXPECT_TRUE(changes.empty());
    }
}

TEST_F(OptionsMenuTest, TheControlsPageListsEveryActionsBindingsOnBothDevices) {
    OpenControlsPage();
    EXPECT_TRUE(Shows("KEYBOARD / MOUSE"));
    EXPECT_TRUE(Shows("GAMEPAD"));
    // Several inputs for one action are joined by " / " in a single cell, and an action without
    // one on that device shows "-".
    EXPECT_EQ(CellShown(Action::StartPlay, Device::KeyboardMouse), "ENTER / SPACE");
    EXPECT_EQ(CellShown(Action::Fire, Device::Gamepad), "A / RB");
    EXPECT_EQ(CellShown(Action::Fire, Device::KeyboardMouse), "LEFT MOUSE");
    EXPECT_EQ(CellShown(Action::Mute, Device::Gamepad), "-");
    EXPECT_TRUE(Shows("SOUND OFF / ON"));
    // The focus starts on the first action's keyboard cell and walks the cells.
    Frame();
    EXPECT_EQ(Focused(), "W");
    Key(KEY_DOWN);
    EXPECT_EQ(Focused(), "S");
    // RIGHT stays on the row and crosses to the gamepad column, so from S it reaches the gamepad
    // binding of the same action.
    Key(KEY_RIGHT);
    EXPECT_EQ(Focused(), "LT");
}

// The new binding comes from the press after the one that chose the cell, however the cell
// was chosen, and a taken key swaps.
TEST_F(OptionsMenuTest, AChosenCellTakesTheNextPressAsItsBinding) {
    struct Case {
        const char* way;
        Device device;
        std::function<void(OptionsMenuTest&)> choose;
        std::function<void()> press;
        // The complete list for the action afterwards. A new binding replaces what the cell held
        // on that device and is not added to it.
        CodeList expected;
        std::string turnRight;  // TURN RIGHT's cell on the same device afterwards
    };
    const int turnLeft = static_cast<int>(Action::TurnLeft);
    const Case cases[] = {
        {"click, then D",
         Device::KeyboardMouse,
         [turnLeft](OptionsMenuTest& t) {
             t.ClickAt(Centre(CellArea(turnLeft, Device::KeyboardMouse)));
         },
         [] { fake::Tap(KEY_D); },
         {InputCode{InputCode::Kind::Key, KEY_D}},
         "A"},  // D was TURN RIGHT's: the two swap
        {"ENTER, then LEFT",
         Device::KeyboardMouse,
         [](OptionsMenuTest& t) {
             // TURN LEFT is the third row, two steps below the first cell. LEFT, pressed next,
             // normally moves the focus, but a waiting cell takes it as a binding. It was not TURN
             // RIGHT's key, so that cell keeps its D.
             for (int key : {KEY_DOWN, KEY_DOWN, KEY_ENTER}) t.Key(key);
         },
         [] { fake::Tap(KEY_LEFT); },
         {InputCode{InputCode::Kind::Key, KEY_LEFT}},
         "D"},
        {"A, then X",
         Device::Gamepad,
         [](OptionsMenuTest& t) {
             for (int button : {GAMEPAD_BUTTON_LEFT_FACE_DOWN, GAMEPAD_BUTTON_LEFT_FACE_DOWN,
                                GAMEPAD_BUTTON_LEFT_FACE_RIGHT}) {
                 t.Pad(button);
             }
             fake::HoldGamepadButton(kPad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);  // A, held on
             t.Frame();
         },
         [] { fake::HoldGamepadButton(kPad, GAMEPAD_BUTTON_RIGHT_FACE_LEFT); },
         {InputCode{InputCode::Kind::PadButton, GAMEPAD_BUTTON_RIGHT_FACE_LEFT}},
         "D-PAD RIGHT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        StartFresh();
        OpenControlsPage();
        c.choose(*this);
        Frames(3);  // the choosing press, still held, binds nothing
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(CellShown(Action::TurnLeft, c.device),
                  c.device == Device::Gamepad ? "PRESS A BUTTON" : "PRESS A KEY");
        c.press();
        // A single frame has to be enough: the binding is taken when the press goes down, not when
        // it is let go.
        Frame();
        ASSERT_EQ(changes.size(), 1u);
        // Read from the game's settings first and from the drawn cell next, so both the report and
        // the display are checked.
        EXPECT_EQ(gameSettings.bindings.Of(Action::TurnLeft, c.device), c.expected);
        EXPECT_EQ(CellShown(Action::TurnLeft, c.device), CellText(c.expected));
        EXPECT_EQ(CellShown(Action::TurnRight, c.device), c.turnRight);
    }
}

TEST_F(OptionsMenuTest, TheClickThatChoseACellBindsTheLeftButtonOnlyWhenClickedThereAgain) {
    OpenControlsPage();
    const Vector2 cell = Centre(CellArea(static_cast<int>(Action::Flare), Device::KeyboardMouse));
    fake::MoveMouse(cell);
    Frame();
    // Held for three frames and then released. Neither the holding nor the release may count as
    // the new binding; only the separate click below does.
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    Frames(3);
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    Frame();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(CellShown(Action::Flare, Device::KeyboardMouse), "PRESS A KEY");
    fake::TapButton(MOUSE_BUTTON_LEFT);
    Frame();
    ASSERT_EQ(changes.size(), 1u);
    // FIRE had the left button: it takes FLARE's right button in exchange.
    EXPECT_EQ(CellShown(Action::Flare, Device::KeyboardMouse), "LEFT MOUSE");
    EXPECT_EQ(CellShown(Action::Fire, Device::KeyboardMouse), "RIGHT MOUSE");
}

TEST_F(OptionsMenuTest, WaitingForABindingGivesUpUnchanged) {
    const int slowDown = static_cast<int>(Action::SlowDown);
    struct Case {
        const char* way;
        Device device;
        std::function<void(OptionsMenuTest&)> giveUp;
    };
    const Case cases[] = {
        {"five seconds", Device::KeyboardMouse,
         [](OptionsMenuTest& t) {
             // Nine frames of half a second make 4.5 s, so the cell must still be waiting; the
             // tenth brings it to five seconds and ends the wait.
             fake::state().frameTime = 0.5f;
             t.Frames(9);
             EXPECT_EQ(t.CellShown(Action::SlowDown, Device::KeyboardMouse), "PRESS A KEY");
             t.Frame();
         }},
        {"BACKSPACE on a gamepad cell", Device::Gamepad,
         [](OptionsMenuTest& t) { t.Key(KEY_BACKSPACE); }},
        {"a click elsewhere", Device::KeyboardMouse,
         [slowDown](OptionsMenuTest& t) {
             // The cell in the row below. This click ends the wait and is not itself taken as LEFT
             // MOUSE for SLOW DOWN.
             t.ClickAt(Centre(CellArea(slowDown + 1, Device::KeyboardMouse)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        StartFresh();
        OpenControlsPage();
        ClickAt(Centre(CellArea(slowDown, c.device)));
        c.giveUp(*this);
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(CellShown(Action::SlowDown, c.device),
                  CellText(DefaultBindings().Of(Action::SlowDown, c.device)));
        // Giving up ends only the wait. BACKSPACE, which otherwise leaves the page, must not do
        // both with one press.
        EXPECT_TRUE(OnControlsPage());
    }
}

// The counterpart of giving up with BACKSPACE on a gamepad cell: there the key cannot be a binding
// and cancels, while here it is taken as one and the page stays open.
TEST_F(OptionsMenuTest, BackspaceIsAKeyLikeAnyOtherForAKeyboardCell) {
    OpenControlsPage();
    ClickAt(Centre(CellArea(static_cast<int>(Action::SlowDown), Device::KeyboardMouse)));
    Frame();
    Key(KEY_BACKSPACE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(gameSettings.bindings.Of(Action::SlowDown, Device::KeyboardMouse),
              (CodeList{InputCode{InputCode::Kind::Key, KEY_BACKSPACE}}));
    EXPECT_TRUE(OnControlsPage());
}

// Pause, sound and fullscreen work while a menu is open, so the menus' own inputs are
// refused for them, pressed or clicked, and so is a swap that would hand them one: the cell
// lets go with nothing changed, and a note in place of the title says why for four seconds.
TEST_F(OptionsMenuTest, TheMenusOwnInputsAreRefusedWithANoteSayingWhy) {
    struct Case {
        const char* way;
        Action action;
        Device device;
        std::function<void()> press;
        const char* note;
    };
    const Case cases[] = {
        {"ENTER for PAUSE", Action::Pause, Device::KeyboardMouse, [] { fake::Tap(KEY_ENTER); },
         "ENTER BELONGS TO THE MENUS: PAUSE CANNOT USE IT"},
        {"a click on SOUND OFF / ON's own cell", Action::Mute, Device::KeyboardMouse,
         [] { fake::TapButton(MOUSE_BUTTON_LEFT); },
         "LEFT MOUSE BELONGS TO THE MENUS: SOUND OFF / ON CANNOT USE IT"},
        {"A for FULLSCREEN on the gamepad", Action::Fullscreen, Device::Gamepad,
         [] { fake::HoldGamepadButton(kPad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN); },
         "A BELONGS TO THE MENUS: FULLSCREEN CANNOT USE IT"},
        {"M for MAIN MENU, whose BACKSPACE SOUND OFF / ON would get", Action::MainMenu,
         Device::KeyboardMouse, [] { fake::Tap(KEY_M); },
         "NOT SWAPPED: SOUND OFF / ON WOULD GET BACKSPACE, WHICH BELONGS TO THE MENUS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        StartFresh();
        OpenControlsPage();
        ClickAt(Centre(CellArea(static_cast<int>(c.action), c.device)));
        // Lets the choosing click be released first, so that the press below is a new one. This
        // matters most for the case that presses the left button again.
        Frames(3);
        c.press();
        Frame();
        fake::ReleaseGamepadButton(kPad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
        EXPECT_TRUE(changes.empty());
        // The whole set is compared, so a swap carried out for only one of the two actions would
        // show up as well.
        EXPECT_EQ(gameSettings.bindings, DefaultBindings());
        EXPECT_EQ(CellShown(c.action, c.device),
                  CellText(DefaultBindings().Of(c.action, c.device)));
        EXPECT_TRUE(Shows(c.note));
        EXPECT_FALSE(Shows("CONTROLS")) << "the note stands in for the title";
        // From here a frame lasts half a second. Seven of them make 3.5 s, inside the four
        // seconds; two more make 4.5 s, clearly past them, so the test does not hang on the exact
        // frame of the limit.
        fake::state().frameTime = 0.5f;
        Frames(7);
        EXPECT_TRUE(Shows(c.note)) << "still up after three and a half seconds";
        Frames(2);
        EXPECT_FALSE(Shows(c.note));
        EXPECT_TRUE(Shows("CONTROLS"));
        EXPECT_TRUE(OnControlsPage());
    }
}

TEST_F(OptionsMenuTest, ResetControlsBringsBackTheDefaultBindings) {
    // These edits bypass the menu, so they add nothing to `changes`. The screen was opened before
    // them, yet the volume of 40 outlives the reset, so the menu must not write back values it
    // took when it opened.
    Rebind(gameSettings.bindings, Action::Fire, InputCode{InputCode::Kind::Key, KEY_SPACE});
    Rebind(gameSettings.bindings, Action::Flare,
           InputCode{InputCode::Kind::PadButton, GAMEPAD_BUTTON_RIGHT_FACE_UP});
    gameSettings.musicVolume = 40;
    OpenControlsPage();
    ClickAt(Centre(ControlsRowArea(kResetControlsRow)));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(gameSettings.bindings, DefaultBindings());
    EXPECT_EQ(gameSettings.musicVolume, 40);
    EXPECT_EQ(CellShown(Action::Fire, Device::KeyboardMouse), "LEFT MOUSE");
    // The pointer left the focus on the reset row, so ENTER chooses it a second time.
    Key(KEY_ENTER);  // already the defaults: nothing to tell the game
    EXPECT_EQ(changes.size(), 1u);
}

// Both pages fit the 720-pixel frame inside their panels, rows never overlap, and every
// name and default binding fits its column at full size.
TEST(OptionsLayoutTest, BothPagesFitTheFrameWithoutOverlaps) {
    fake::Reset();
    const Font font = LoadFontEx(fake::kFontPath, 64, nullptr, 0);
    // Touching edges count as inside, so a row may reach right up to the border of its panel.
    auto within = [](Rectangle inner, Rectangle outer) {
        return inner.x >= outer.x && inner.y >= outer.y &&
               inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    };
    const Rectangle frame{0.0f, 0.0f, 1280.0f, 720.0f};
    EXPECT_TRUE(within(kMainPanel, frame));
    EXPECT_TRUE(within(kControlsPanel, frame));
    // `bottom` holds the lower edge of what lies above the next row. It starts under the title,
    // whose y is taken as its middle, and each row must begin at or below it; rows may share an
    // edge.
    float bottom = kMainTitleY + kMainTitleSize * 0.5f;
    for (int i = 0; i < kOptionRowCount; ++i) {
        const auto row = static_cast<OptionRow>(i);
        const Rectangle area = MainRowArea(row);
        EXPECT_TRUE(within(area, kMainPanel)) << i;
        EXPECT_GE(area.y, bottom) << i;
        bottom = area.y + area.height;
        const float labelEnd =
            kMainLabelX + MeasureTextEx(font, OptionRowLabel(row), kMainRowTextSize, 0).x;
        // Rows that only lead somewhere have no value beside them that a long label could run
        // into.
        if (HoldsValue(row)) {
            EXPECT_LT(labelEnd, ValueArea(row).x) << i;
        }
    }
    bottom = kColumnHeadY + kColumnHeadSize * 0.5f;
    for (int row = 0; row < kControlsRowCount; ++row) {
        const Rectangle area = ControlsRowArea(row);
        EXPECT_TRUE(within(area, kControlsPanel)) << row;
        EXPECT_GE(area.y, bottom) << row;
        bottom = area.y + area.height;
        // The rows after the actions have no cells. They leave the loop only here, after their
        // place and overlap have been checked.
        if (row >= kActionCount) continue;
        const auto action = static_cast<Action>(row);
        const std::string label(ActionLabel(action));
        EXPECT_LT(kActionLabelX + MeasureTextEx(font, label.c_str(), kControlsTextSize, 0).x,
                  CellArea(row, Device::KeyboardMouse).x)
            << label;
        for (const Device device : {Device::KeyboardMouse, Device::Gamepad}) {
            const Rectangle cell = CellArea(row, device);
            EXPECT_TRUE(within(cell, area)) << label;
            const std::string text = CellText(DefaultBindings().Of(action, device));
            // FittedTextSize() gives back the full size only when the text fits; a smaller result
            // means it had to shrink. The cell counts as 16 pixels narrower than it is, which
            // keeps the text off its borders.
            EXPECT_EQ(FittedTextSize(font, text, kControlsTextSize, cell.width - 16.0f),
                      kControlsTextSize)
                << text;
        }
    }
    EXPECT_LT(CellArea(0, Device::KeyboardMouse).x + CellArea(0, Device::KeyboardMouse).width,
              CellArea(0, Device::Gamepad).x);
}

}  // namespace
