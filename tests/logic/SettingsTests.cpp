// settings.ini: whatever a player's editor, a crash or a stranger leaves in it, the game starts
// with everything it can use, the defaults for the rest and one log line for each thing it
// could not; no file can leave it unplayable; every setting survives a save and a load, and a
// failed save keeps the old file.
#include <gtest/gtest.h>
#include <raylib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "SavesOnTheFakeDisk.hpp"
#include "settings/Settings.hpp"

namespace {

using Bytes = std::vector<unsigned char>;
using Edit = std::function<void(Settings&)>;

constexpr const char* kPath = "resources/settings.ini";

// The kind is part of the input, so the same number as a key, a mouse button and a gamepad button
// means three different inputs.
InputCode Key(int key) {
    return InputCode{InputCode::Kind::Key, key};
}
InputCode Mouse(int button) {
    return InputCode{InputCode::Kind::MouseButton, button};
}
InputCode Pad(int button) {
    return InputCode{InputCode::Kind::PadButton, button};
}

// Starts from the defaults and applies the edit; with no edit the result is the plain defaults,
// which is how the tables say that nothing in a file was used.
Settings Edited(const Edit& edit) {
    Settings settings;
    if (edit) edit(settings);
    return settings;
}

// The whole of a literal, NUL bytes included.
template <std::size_t N>
std::string WithNuls(const char (&text)[N]) {
    // N counts the NUL that ends the literal, so the text is one shorter. Giving the length keeps
    // the zeros inside it, where a string built from the pointer alone would stop at the first.
    return std::string(text, N - 1);
}

// The fake disk keeps files as raw bytes, so text has to be converted before it is put there or
// compared.
Bytes TextBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Every setting away from its default, controls rebound on both devices.
Settings EverythingChanged() {
    // The values must also be ones the parser accepts, since the round trip expects no problem
    // lines: 16384 is the widest window allowed, volumes move in tens, and no two actions heard at
    // the same moment may share an input.
    return Edited([](Settings& s) {
        s.musicVolume = 0;
        s.effectsVolume = 70;
        s.fullscreen = true;
        s.windowWidth = 16384;
        s.windowHeight = 360;
        s.screenEffect = ScreenEffect::Off;
        s.screenShake = ScreenShake::Reduced;
        s.flashes = Flashes::Reduced;
        s.vibration = Vibration::Off;
        s.bindings.Of(Action::SpeedUp, Device::KeyboardMouse) = {Key(KEY_UP), Key(KEY_W)};
        s.bindings.Of(Action::TurnLeft, Device::KeyboardMouse) = {Key(KEY_LEFT)};
        s.bindings.Of(Action::Fire, Device::KeyboardMouse) = {Key(KEY_SPACE), Mouse(0)};
        // An empty list is allowed here because the action keeps its keyboard and mouse binding;
        // the keyboard side may not be empty.
        s.bindings.Of(Action::Flare, Device::Gamepad) = {};
        s.bindings.Of(Action::Mute, Device::Gamepad) = {Pad(GAMEPAD_BUTTON_LEFT_THUMB)};
    });
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += "\n  " + line;
    return joined;
}

// Each problem line mentions its entry of `mentions`, in order, and there are no others.
void ExpectProblems(const std::vector<std::string>& problems,
                    const std::vector<std::string>& mentions) {
    // Stops this helper when the counts differ, because the loop below indexes both lists with one
    // counter. The calling test carries on after it.
    ASSERT_EQ(problems.size(), mentions.size()) << Joined(problems);
    for (std::size_t i = 0; i < mentions.size(); ++i) {
        EXPECT_NE(problems[i].find(mentions[i]), std::string::npos)
            << "\"" << problems[i] << "\" does not mention \"" << mentions[i] << "\"";
    }
}

TEST(SettingsFile, EachLineTheGameCannotUseKeepsItsDefaultAndLogsOneLine) {
    // The text is a string and not a plain pointer, because one case has NUL bytes inside it and
    // another is built at run time.
    struct Case {
        const char* name;
        std::string text;
        Edit expected;  // on the defaults; none: the defaults
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {"empty", "", nullptr, {}},
        {"comments and blank lines", "# mine\n\n   \n\t# more\n", nullptr, {}},
        {"hand-edited: spacing, case, CRLF",
         "  Music_Volume=40  \r\nSCREEN_SHAKE = Off\r\nkey.turn_left = left , a\r\npad.fire = none",
         [](Settings& s) {
             // Spaces around names and values, letter case and the carriage return before a line
             // feed are all ignored, so "  Music_Volume=40  " still sets 40. The last line has no
             // line end and counts as well.
             s.musicVolume = 40;
             s.screenShake = ScreenShake::Off;
             s.bindings.Of(Action::TurnLeft, Device::KeyboardMouse) = {Key(KEY_LEFT), Key(KEY_A)};
             s.bindings.Of(Action::Fire, Device::Gamepad) = {};
         },
         {}},
        {"garbage bytes",
         "\x89PNG\r\n\x1a\n\xff\xfe",
         nullptr,
         {"line 1: \"?PNG\"", "line 2:", "line 3:"}},
        {"NUL bytes",
         WithNuls("music_volume = 5\0\0\nfullscreen\0= true\n\0\0\0"),
         nullptr,
         {"line 1: music_volume", "line 2: unknown key \"fullscreen?\"", "line 3:"}},
        {"no equals sign", "music_volume 30", nullptr, {"line 1: \"music_volume 30\""}},
        {"music volume off its steps",
         "music_volume = 75",
         nullptr,
         {"line 1: music_volume = 75 is not 0 to 100 in steps of 10; using 100"}},
        {"effects volume below 0", "effects_volume = -10", nullptr, {"effects_volume = -10"}},
        {"effects volume not a number", "effects_volume = 50%", nullptr, {"effects_volume = 50%"}},
        {"fullscreen not true or false",
         "fullscreen = yes",
         nullptr,
         {"fullscreen = yes is not false or true; using false"}},
        {"window narrower than the least",
         "window_width = 639",
         nullptr,
         {"window_width = 639 is not 640 to 16384; using 1280"}},
        {"window taller than the most", "window_height = 16385", nullptr, {"window_height"}},
        {"window size beyond any int",
         "window_height = 99999999999999999999",
         nullptr,
         {"window_height"}},
        {"screen effect unknown",
         "screen_effect = crt",
         nullptr,
         {"screen_effect = crt is not full, soft or off; using full"}},
        {"screen shake unknown", "screen_shake = none", nullptr, {"screen_shake = none"}},
        {"flashes cannot be off", "flashes = off", nullptr, {"flashes = off"}},
        {"vibration unknown", "vibration = 3", nullptr, {"vibration = 3"}},
        {"a keyboard list that is empty", "key.fire =", nullptr, {"key.fire"}},
        {"no keyboard key at all",
         "key.fire = none",
         nullptr,
         {"key.fire = none cannot be used: every action needs a key or mouse button; "
          "using MOUSE_LEFT"}},
        {"a gamepad list that is empty", "pad.flare = ", nullptr, {"using PAD_B, PAD_LB"}},
        {"a name missing between commas", "key.turn_left = LEFT,,A", nullptr, {"key.turn_left"}},
        {"unknown keys",
         "sound = 50\nkey.jump = SPACE\nmusic_volume = 30",
         [](Settings& s) { s.musicVolume = 30; },
         {"line 1: unknown key \"sound\"", "line 2: unknown key \"key.jump\""}},
        {"a key set twice",
         "music_volume = 30\nflashes = reduced\nmusic_volume = 40",
         [](Settings& s) { s.flashes = Flashes::Reduced; },
         {"line 3: music_volume is set again (first on line 1); using 100"}},
        {"an unknown key name", "key.fire = LASER", nullptr, {"LASER"}},
        {"an unknown name spoils its whole list",
         "key.turn_left = LEFT, LASER",
         nullptr,
         {"key.turn_left"}},
        {"a gamepad button on the keyboard",
         "key.fire = PAD_A",
         nullptr,
         {"PAD_A is a gamepad button"}},
        {"a key on the gamepad", "pad.fire = W", nullptr, {"W is not a gamepad button"}},
        {"ESC, which always quits", "key.pause = ESCAPE", nullptr, {"ESC quits the game"}},
        {"two actions of the same moment on one key",
         "key.fire = MOUSE_RIGHT",
         nullptr,
         {"fire and flare share MOUSE_RIGHT"}},
        {"a clash costs only the controls that clash",
         "pad.turn_left = PAD_RIGHT\nkey.flare = E\nvibration = low",
         [](Settings& s) {
             // Turn_left asks for PAD_RIGHT, which turn_right already has, so the gamepad turn
             // controls are back at their defaults. The other two lines clash with nothing and are
             // kept.
             s.vibration = Vibration::Low;
             s.bindings.Of(Action::Flare, Device::KeyboardMouse) = {Key(KEY_E)};
         },
         {"turn_left and turn_right share PAD_RIGHT"}},
        {"pause on the menus' ENTER",
         "key.pause = ENTER",
         nullptr,
         {"key.pause = ENTER cannot be used: ENTER belongs to the menus, and pause works in "
          "them too; using P"}},
        {"a menu input anywhere in the lists of actions heard in the menus",
         "key.mute = M, MOUSE_LEFT\npad.fullscreen = PAD_A\npad.pause = PAD_UP",
         nullptr,
         {"line 1: key.mute", "line 2: pad.fullscreen", "line 3: pad.pause"}},
        {"actions of play alone may use the menus' keys",
         "key.speed_up = UP\nkey.turn_left = LEFT, A",
         [](Settings& s) {
             // The arrows also work the menus, but speeding up and turning are not heard there, so
             // these lines pass where pause on ENTER is refused.
             s.bindings.Of(Action::SpeedUp, Device::KeyboardMouse) = {Key(KEY_UP)};
             s.bindings.Of(Action::TurnLeft, Device::KeyboardMouse) = {Key(KEY_LEFT), Key(KEY_A)};
         },
         {}},
        {"actions that never meet may share a key",
         "key.fire = F",
         [](Settings& s) { s.bindings.Of(Action::Fire, Device::KeyboardMouse) = {Key(KEY_F)}; },
         {}},
        {"a long line is cut short in the log",
         "x" + std::string(5000, 'y'),
         nullptr,
         {"line 1: \"xyyy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);

        // Parsing takes the text itself and needs no disk, so the table can hold any bytes.
        const LoadedSettings loaded = ParseSettings(c.text);

        // Compares the whole of the settings, so a bad line that disturbed some other setting
        // fails too.
        EXPECT_TRUE(loaded.settings == Edited(c.expected));
        ExpectProblems(loaded.problems, c.mentions);
        // Holds for the line of 5001 characters as well: a problem quotes the start of what it
        // found, so a damaged file cannot flood the log.
        for (const std::string& problem : loaded.problems) EXPECT_LT(problem.size(), 200u);
    }
}

// The game must stay playable: a file that binds every action to W on the keyboard and to A
// on the gamepad gives back the default controls, and logs each clash. A, the menus' own
// press, is refused outright for the actions heard in the menus, which leaves START PLAY
// the one action at the intro on A: it keeps it.
TEST(SettingsFile, EveryActionBoundToOneKeyIsRefused) {
    // A good line ahead of the bad ones, to show that refusing the controls does not throw away
    // the rest of the file.
    std::string text = "music_volume = 60\n";
    for (int i = 0; i < kActionCount; ++i) {
        // The cast relies on the actions being numbered from 0 without gaps up to kActionCount. An
        // action added in that range is bound to W and PAD_A here with no change to the test.
        const std::string key(ActionKey(static_cast<Action>(i)));
        text += "key." + key + " = W\npad." + key + " = PAD_A\n";
    }

    const LoadedSettings loaded = ParseSettings(text);

    EXPECT_EQ(loaded.settings.musicVolume, 60);
    Bindings expected = DefaultBindings();
    // PAD_A in the file is this button in raylib's naming. The list holds it alone, as the file's
    // line replaces the default list and does not add to it.
    expected.Of(Action::StartPlay, Device::Gamepad) = {Pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN)};
    EXPECT_TRUE(loaded.settings.bindings == expected);
    ASSERT_FALSE(loaded.problems.empty());
    for (const std::string& problem : loaded.problems) {
        // Three reasons are accepted: a clash on W, a clash on A, or A refused because it is the
        // menus' button. A line with another reason would mean the parser misread the text.
        EXPECT_TRUE(problem.find(" share W") != std::string::npos ||
                    problem.find(" share PAD_A") != std::string::npos ||
                    problem.find("PAD_A belongs to the menus") != std::string::npos)
            << problem;
    }
}

TEST(SettingsFile, EverySettingSurvivesWritingAndReadingBack) {
    const Settings changed = EverythingChanged();
    const Settings defaults;
    // Each setting really is away from its default, or the round trip would prove little.
    EXPECT_NE(changed.musicVolume, defaults.musicVolume);
    // A setting left at its default would come back right even if it were never written, because
    // the parser fills in the defaults.
    EXPECT_NE(changed.effectsVolume, defaults.effectsVolume);
    EXPECT_NE(changed.fullscreen, defaults.fullscreen);
    EXPECT_NE(changed.windowWidth, defaults.windowWidth);
    EXPECT_NE(changed.windowHeight, defaults.windowHeight);
    EXPECT_NE(changed.screenEffect, defaults.screenEffect);
    EXPECT_NE(changed.screenShake, defaults.screenShake);
    EXPECT_NE(changed.flashes, defaults.flashes);
    EXPECT_NE(changed.vibration, defaults.vibration);
    EXPECT_TRUE(changed.bindings != defaults.bindings);

    // The defaults go round as well, so the game's own output must never earn a warning when it is
    // read back.
    for (const Settings& settings : {defaults, changed}) {
        const LoadedSettings loaded = ParseSettings(FormatSettings(settings));

        EXPECT_TRUE(loaded.settings == settings);
        EXPECT_TRUE(loaded.problems.empty()) << Joined(loaded.problems);
    }
}

// The file on the (in-memory) disk: saved, loaded, damaged, refused.
class SettingsOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        // The location is shared by the whole test program, so the old one is kept here and put
        // back in TearDown; otherwise later tests would load and save at this fixture's path.
        keptPath = SettingsPath();
        SetSettingsLocation(kPath, "");
    }
    void TearDown() override { SetSettingsLocation(keptPath, ""); }

    // Nothing returned means no such file, which stays distinct from a file that is there but
    // empty.
    static std::optional<Bytes> OnDisk(const std::string& path) {
        const auto it = fake::state().files.find(path);
        if (it == fake::state().files.end()) return std::nullopt;
        return it->second;
    }

    std::string keptPath;
};

TEST_F(SettingsOnDiskTest, SavedSettingsLoadAsTheSame) {
    // An empty string is how a save reports success; on failure it returns the text that it also
    // logs.
    EXPECT_EQ(SaveSettings(SettingsPath(), EverythingChanged()), "");

    const LoadedSettings loaded = LoadSettings(SettingsPath());

    EXPECT_TRUE(loaded.settings == EverythingChanged());
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_TRUE(fake::state().warnings.empty());
    // One entry means the temporary file was renamed into place, not copied and left beside the
    // real one.
    EXPECT_EQ(fake::state().files.size(), 1u);  // no temporary file is left behind
}

TEST_F(SettingsOnDiskTest, EachProblemIsLoggedAsAWarning) {
    // One usable line and two bad ones: dim is no choice for flashes, and speed is no known key.
    // So 30 is taken and two problems follow, in the order of the file.
    fake::state().files[kPath] = TextBytes("music_volume = 30\nflashes = dim\nspeed = 2\n");

    const LoadedSettings loaded = LoadSettings(kPath);

    EXPECT_EQ(loaded.settings.musicVolume, 30);
    ASSERT_EQ(loaded.problems.size(), 2u);
    // The log must carry the same lines as the returned list, in the same order, behind one
    // prefix.
    EXPECT_EQ(fake::state().warnings,
              (std::vector<std::string>{"SETTINGS: " + loaded.problems[0],
                                        "SETTINGS: " + loaded.problems[1]}));
}

TEST_F(SettingsOnDiskTest, AFailedSaveKeepsTheOldFileWholeAndSaysWhy) {
    // The old file differs from the defaults saved below, so even a partial overwrite shows when
    // the bytes are compared.
    const Bytes old = TextBytes(FormatSettings(EverythingChanged()));
    for (const bool writeFails : {true, false}) {
        SCOPED_TRACE(writeFails ? "write fails" : "rename fails");
        // Clears the failure, the warning and the files of the round before, so it has to come
        // before the old file is put on the disk.
        fake::Reset();
        fake::state().files[kPath] = old;
        if (writeFails) {
            // The name counts the saves made to this path so far, 100000 plus that count, so it
            // must be asked for right before the save. With another save of the path in between,
            // the failure would wait on a name no longer used.
            fake::state().failWrites.insert(TemporaryFileOfTheNextSave(kPath));
        } else {
            // A rename is made to fail by its target, not by the temporary file. Here the write
            // succeeds first, so the temporary file exists and has to be cleaned up.
            fake::state().failRenames.insert(kPath);
        }

        const std::string problem = SaveSettings(kPath, Settings{});

        // The message must tell the player that the earlier settings still stand, as well as what
        // went wrong.
        EXPECT_NE(problem.find(std::string(kPath) + " is unchanged"), std::string::npos) << problem;
        EXPECT_EQ(OnDisk(kPath), old);
        // A second entry would be the temporary file left behind by the failed step.
        EXPECT_EQ(fake::state().files.size(), 1u);
        EXPECT_EQ(fake::state().warnings, std::vector<std::string>{"SETTINGS: " + problem});
    }
}

TEST_F(SettingsOnDiskTest, WithNoPlaceForTheFileNothingIsWrittenAndTheLogSaysWhy) {
    // A location with an empty path carries the reason there is none, and that reason has to reach
    // the message of a save.
    SetSettingsLocation(KeptFileLocation{"", "", "HOME is not set"});

    EXPECT_TRUE(LoadSettings(SettingsPath()).settings == Settings{});
    const std::string problem = SaveSettings(SettingsPath(), EverythingChanged());

    EXPECT_NE(problem.find("HOME is not set"), std::string::npos) << problem;
    // Checks the log of writes and not the files, so an attempt under an empty name would show up
    // too.
    EXPECT_TRUE(fake::state().writeLog.empty());
}

// A file that cannot be a settings file, or cannot be read, gives the defaults and one line
// for the log; one that is not a file, or is too long to be one, is refused unread. Those
// are made on the real disk, which the game asks before it reads.
TEST_F(SettingsOnDiskTest, AFileTheGameCannotReadGivesTheDefaultsAndOneLine) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velkora-settings-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer itself, so it needs a writable string,
    // and the folder's path can be taken from it only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string real = (folder / "settings.ini").string();
    // Makes an empty file and then stretches it to the wanted length, so the size tests have no
    // contents to write. It holds the path by reference and is used within this test alone.
    auto sparseFile = [&real](std::uintmax_t size) {
        std::fclose(std::fopen(real.c_str(), "wb"));
        std::filesystem::resize_file(real, size);
    };
    // The first three cases live at kPath on the fake disk, the others at a path in the real
    // temporary folder. The last field separates a file refused unread from one that was read and
    // found useless.
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> make;
        std::string mentions;  // empty: no problem
        bool read;             // handed to raylib's reader
    };
    const std::vector<Case> cases = {
        {"missing", kPath, [] {}, "", false},
        {"empty", kPath, [] { fake::state().files[kPath] = {}; }, "it is empty or cannot be read",
         true},
        {"unreadable", kPath,
         [] {
             // The contents are good, so getting the defaults shows that the failed read decided
             // the result and not the text.
             fake::state().files[kPath] = TextBytes("music_volume = 30\n");
             fake::state().failReads.insert(kPath);
         },
         "it is empty or cannot be read", true},
        {"a folder", real, [&real] { std::filesystem::create_directory(real); }, "it is not a file",
         false},
        {"one byte longer than the longest settings file", real,
         [&] { sparseFile(kLongestSettingsFileBytes + 1); },
         "it is " + std::to_string(kLongestSettingsFileBytes + 1) + " bytes long", false},
        {"the longest settings file", real,
         [&] {
             // This case needs the file on both disks: the real one answers how long it is, and
             // the fake one supplies the bytes to raylib's reader. Nothing but line feeds gives
             // blank lines, which raise no problem.
             sparseFile(kLongestSettingsFileBytes);
             fake::state().files[real] = TextBytes(std::string(kLongestSettingsFileBytes, '\n'));
         },
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        // The cases share this path, and one leaves a folder where the next needs a file, so it is
        // cleared before the case makes its own.
        std::filesystem::remove_all(real);
        c.make();

        const LoadedSettings loaded = LoadSettings(c.path);

        EXPECT_TRUE(loaded.settings == Settings{});
        // The loading itself logs its calls here, so the list is looked at after LoadSettings. An
        // entry starts with the function and then the path, and finding the text at position 0
        // tests for that beginning.
        const std::vector<std::string>& files = fake::state().fileLog;
        EXPECT_EQ(std::any_of(files.begin(), files.end(),
                              [&](const std::string& op) {
                                  return op.rfind("LoadFileData " + c.path, 0) == 0;
                              }),
                  c.read);
        if (c.mentions.empty()) {
            EXPECT_TRUE(loaded.problems.empty()) << Joined(loaded.problems);
        } else {
            // The problem names the file first, since there is no line number to point to when the
            // file was never parsed.
            ExpectProblems(loaded.problems, {c.path + ": " + c.mentions});
            EXPECT_EQ(fake::state().warnings.size(), 1u);
        }
    }
    // Removes the folder together with what the last case left in it, as the fake's reset does not
    // reach the real disk.
    std::filesystem::remove_all(folder);
}

}  // namespace
