// The fake raylib itself: it must only produce what raylib produces (input seen through
// the poll at the end of a frame, random values inside the asked range, the default
// shader for a missing file, raylib's file results) and fail the test where raylib could
// not go on (released handles used again, calls after the devices closed).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "FileResultContract.hpp"

namespace {

// Calls the fake the way a game would and compares its answers with fixed expectations, from input
// and random values to clocks, files, logs and handles. Tests set up the shared fake::state() or
// use the input helpers, call raylib's functions, and move on with fake::NextFrame(), which is
// where a new frame's input and time take over. Since that state is global, SetUp resets it, and
// tests that run several cases reset it again between them. Misuse is expected to raise a test
// failure, which gtest-spi catches and compares with the expected message.
class FakeRaylibTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }

    // Comparable and printable, so that a whole sequence of frames can be checked at once and a
    // mismatch reads as words.
    struct Seen {
        bool pressed, down, released;
        bool operator==(const Seen& o) const {
            return pressed == o.pressed && down == o.down && released == o.released;
        }
        friend void PrintTo(const Seen& s, std::ostream* os) {
            *os << (s.pressed ? "pressed " : "") << (s.down ? "down" : "up")
                << (s.released ? " released" : "");
        }
    };
    static Seen Button() {
        return Seen{IsMouseButtonPressed(MOUSE_BUTTON_LEFT), IsMouseButtonDown(MOUSE_BUTTON_LEFT),
                    IsMouseButtonReleased(MOUSE_BUTTON_LEFT)};
    }
    // Runs one input step per frame and records what each frame saw.
    static std::vector<Seen> ButtonFrames(const std::vector<std::function<void()>>& steps) {
        std::vector<Seen> seen;
        for (const auto& step : steps) {
            // The order matters: the step acts, the frame is read, and only then does it end.
            // Reading after NextFrame would already show the following frame.
            step();
            seen.push_back(Button());
            fake::NextFrame();
        }
        return seen;
    }
};

// Named steps let the case table below read as a list of what the player does in each frame.
const auto kHold = [] { fake::HoldButton(MOUSE_BUTTON_LEFT); };
const auto kRelease = [] { fake::ReleaseButton(MOUSE_BUTTON_LEFT); };
const auto kTap = [] { fake::TapButton(MOUSE_BUTTON_LEFT); };
const auto kIdle = [] {};

TEST_F(FakeRaylibTest, PressedAndReleasedAreTheChangeSinceThePreviousFrame) {
    struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
        std::vector<Seen> expected;
    };
    // In the first case the third frame is up with "released" set, and the fourth is up with
    // nothing set, so a release shows for one frame only. A tap needs no release step: it is down
    // in its own frame and released in the next.
    const Case cases[] = {
        {"hold, keep, release",
         {kHold, kIdle, kRelease, kIdle},
         {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"a held button is not pressed again",
         {kHold, kHold},
         {{true, true, false}, {false, true, false}}},
        {"a tap is down for one frame", {kTap, kIdle}, {{true, true, false}, {false, false, true}}},
        {"released and held between two frames",
         {kHold,
          [] {
              // Both calls fall in one frame. The button was down in the previous frame and is
              // down at the end of this one, so there is no change to report.
              kRelease();
              kHold();
          }},
         {{true, true, false}, {false, true, false}}},
        {"held and released between two frames",
         {[] {
             // Up before and up after: the press between the two leaves no trace, not even a
             // release.
             kHold();
             kRelease();
         }},
         {{false, false, false}}},
    };
    for (const Case& c : cases) {
        // The second case ends with the button still held; without a reset, the tap after it would
        // not count as a press.
        fake::Reset();
        EXPECT_EQ(ButtonFrames(c.steps), c.expected) << c.name;
    }
}

TEST_F(FakeRaylibTest, KeysAreHeldReleasedAndTappedLikeButtons) {
    fake::Hold(KEY_SPACE);
    // Input given to the fake is visible at once, in the current frame, without a NextFrame in
    // between.
    EXPECT_TRUE(IsKeyPressed(KEY_SPACE));
    fake::NextFrame();
    EXPECT_FALSE(IsKeyPressed(KEY_SPACE));
    EXPECT_TRUE(IsKeyDown(KEY_SPACE));
    fake::Release(KEY_SPACE);
    // The release needs a frame of its own, or the tap would look like the same hold going on.
    fake::NextFrame();
    fake::Tap(KEY_SPACE);
    EXPECT_TRUE(IsKeyPressed(KEY_SPACE));
    fake::NextFrame();
    EXPECT_FALSE(IsKeyDown(KEY_SPACE));
}

// raylib's default exit key: ESC seen down at a poll makes the window ask to close, and
// it keeps asking once the key is up. A tap counts; a hold and release between two polls,
// which raylib's input model never shows, does not.
TEST_F(FakeRaylibTest, EscapeMakesTheWindowAskToCloseFromThenOn) {
    EXPECT_FALSE(WindowShouldClose());
    fake::Hold(KEY_ESCAPE);
    fake::Release(KEY_ESCAPE);
    fake::NextFrame();
    EXPECT_FALSE(WindowShouldClose());
    fake::Tap(KEY_ESCAPE);
    fake::NextFrame();
    EXPECT_TRUE(WindowShouldClose());
    fake::NextFrame();
    EXPECT_FALSE(IsKeyDown(KEY_ESCAPE));
    EXPECT_TRUE(WindowShouldClose());

    // The request to close lasts from frame to frame, so only a reset gives the next check a clean
    // start.
    fake::Reset();
    fake::Hold(KEY_ESCAPE);  // held for the next frame
    EXPECT_TRUE(WindowShouldClose());
}

TEST_F(FakeRaylibTest, TheMouseDeltaIsTheMoveSinceThePreviousFrame) {
    fake::MoveMouse(Vector2{10, 20});
    // Two moves in one frame count from where the previous frame left the mouse, here (0, 0). The
    // delta is therefore (15, 20), not the (5, 0) between the two moves.
    fake::MoveMouse(Vector2{15, 20});
    EXPECT_EQ(GetMouseDelta().x, 15.0f);
    EXPECT_EQ(GetMouseDelta().y, 20.0f);
    fake::NextFrame();
    EXPECT_EQ(GetMouseDelta().x, 0.0f);
    fake::MoveMouse(Vector2{20, 25});
    // Measured from (15, 20), where the last frame ended: 20 - 15 = 5 across and 25 - 20 = 5 down.
    EXPECT_EQ(GetMouseDelta().x, 5.0f);
    EXPECT_EQ(GetMouseDelta().y, 5.0f);
    EXPECT_EQ(GetMousePosition().x, 20.0f);
}

TEST_F(FakeRaylibTest, RandomValuesComeFromTheScriptThenTheProviderAndEveryCallIsRecorded) {
    fake::state().randomValues = {5};
    fake::state().randomProvider = [](int, int max) { return max; };
    // The scripted 5 is used up by this call, so the next one falls through to the provider, which
    // answers with the maximum, 10.
    EXPECT_EQ(GetRandomValue(0, 10), 5);
    EXPECT_EQ(GetRandomValue(0, 10), 10);
    fake::state().randomProvider = nullptr;
    // With neither script nor provider the fake picks a value itself, and only the range is
    // promised.
    const int fallback = GetRandomValue(3, 4);
    EXPECT_GE(fallback, 3);
    EXPECT_LE(fallback, 4);
    const auto& calls = fake::state().randomCalls;
    // All three sources are recorded alike: call 0 came from the script, call 1 from the provider
    // and call 2 from the fallback. The check is fatal because the lines below index into the
    // list.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].max, 10);
    EXPECT_EQ(calls[1].value, 10);
    EXPECT_EQ(calls[2].min, 3);
    EXPECT_EQ(calls[2].value, fallback);
}

TEST_F(FakeRaylibTest, ValuesScriptedForARangeGoToThatRangeWhateverTheOrderOfCalls) {
    // Each list belongs to one pair of bounds, lower first, and is handed out in order.
    fake::state().randomValuesFor[{0, 360}] = {90, 180};
    fake::state().randomValuesFor[{-100, 100}] = {-5};
    fake::state().randomProvider = [](int min, int) { return min; };
    EXPECT_EQ(GetRandomValue(100, -100), -5);  // asked the other way round, as raylib allows
    EXPECT_EQ(GetRandomValue(0, 360), 90);
    // No list exists for 40..50, so the provider answers with the minimum, and the 180 still
    // waiting for 0..360 is left untouched.
    EXPECT_EQ(GetRandomValue(40, 50), 40);
    EXPECT_EQ(GetRandomValue(0, 360), 180);
    EXPECT_EQ(GetRandomValue(0, 360), 0);  // used up: the provider answers again
}

TEST_F(FakeRaylibTest, AValueOutsideTheAskedRangeFailsTheTestNamingTheCall) {
    fake::state().randomValues = {180};
    int value = 0;
    // Passes only if the call raises exactly one non-fatal failure containing this text. The
    // assignment sits inside the macro so that the returned value can be checked afterwards.
    EXPECT_NONFATAL_FAILURE(value = GetRandomValue(0, 2),
                            "GetRandomValue(0, 2) got the scripted value 180, outside 0..2");
    EXPECT_EQ(value, 2);  // clamped, so the game goes on safely to the end of the test
    // The script is used up, so this value comes from the provider, and the message says
    // "provided" where the first said "scripted".
    fake::state().randomProvider = [](int, int) { return -1; };
    EXPECT_NONFATAL_FAILURE(GetRandomValue(70, 90),
                            "GetRandomValue(70, 90) got the provided value -1, outside 70..90");
}

TEST_F(FakeRaylibTest, FrameTimesFollowTheScheduleThenFrameTime) {
    fake::state().frameTime = 0.02f;
    fake::state().frameTimes = {0.1f, 0.05f};
    // The first frame is read before any NextFrame, so it shows frameTime; the schedule starts
    // with the frame after it and gives way to frameTime again once used up.
    std::vector<float> seen{GetFrameTime()};
    for (int frame = 0; frame < 3; ++frame) {
        fake::NextFrame();
        seen.push_back(GetFrameTime());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.02f, 0.1f, 0.05f, 0.02f}));
    // Three frames have ended, and the clock holds three of the four times seen: 0.1 + 0.05 + 0.02
    // = 0.17.
    EXPECT_NEAR(GetTime(), 0.17, 1e-6);
    EXPECT_EQ(fake::state().frame, 3);
}

TEST_F(FakeRaylibTest, ARunStartedLikeRaylibHasAZeroFrameThenTheStartUpTime) {
    fake::StartLikeRaylib(2.5f);
    std::vector<float> seen{GetFrameTime()};
    for (int frame = 0; frame < 2; ++frame) {
        fake::NextFrame();
        seen.push_back(GetFrameTime());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 2.5f, 1.0f / 60.0f}));
    // The opening frame adds nothing, so the clock holds the long start-up frame and one ordinary
    // frame.
    EXPECT_NEAR(GetTime(), 2.5 + 1.0 / 60.0, 1e-6);
}

// The fake's files held in memory, as the shared table of raylib's file results expects
// them; the same table runs against the real raylib in the integration tests.
class InMemoryFiles : public contract::FileWorld {
public:
    void Clear() override {
        fake::state().files.clear();
        fake::state().folders.clear();
        // A path left here would make a file of the same name unreadable in a later case.
        fake::state().failReads.clear();
    }
    // Every method goes through this prefix, so files, folders and failing reads are all keyed by
    // the same path.
    std::string Path(const std::string& name) const override { return "resources/" + name; }
    void PutFile(const std::string& name, const contract::Bytes& bytes) override {
        fake::state().files[Path(name)] = bytes;
    }
    void PutFolder(const std::string& name) override { fake::state().folders.insert(Path(name)); }
    bool PutUnreadableFile(const std::string& name, const contract::Bytes& bytes) override {
        PutFile(name, bytes);
        // The bytes are stored as usual and only reading is made to fail, so the file still
        // exists.
        fake::state().failReads.insert(Path(name));
        return true;
    }
    std::optional<contract::Bytes> FileBytes(const std::string& name) const override {
        // Looks in the map directly, past any injected read failure. A missing file gives nullopt,
        // while an empty one gives an empty list of bytes.
        const auto file = fake::state().files.find(Path(name));
        if (file == fake::state().files.end()) return std::nullopt;
        return file->second;
    }
    bool IsFolder(const std::string& name) const override {
        return fake::state().folders.count(Path(name)) > 0;
    }
};

TEST_F(FakeRaylibTest, FilesGiveRaylibsResults) {
    InMemoryFiles files;
    EXPECT_TRUE(contract::RunReadCases(files).empty());
    contract::RunChangeCases(files);
}

TEST_F(FakeRaylibTest, InjectedFailuresLeaveEveryFileAsItWas) {
    const std::map<std::string, std::vector<unsigned char>> before{{"score.tmp", {7}},
                                                                   {"score.vlk", {1, 1}}};
    fake::state().files = before;
    fake::state().failWrites = {"score.vlk"};
    fake::state().failReads = {"score.vlk"};
    // The rename below fails although only its target is listed here, not its source.
    fake::state().failRenames = {"score.vlk"};
    unsigned char bytes[] = {9};
    // Starts at -1 so that the 0 checked below must have been written by the failed load.
    int size = -1;
    EXPECT_FALSE(SaveFileData("score.vlk", bytes, 1));
    EXPECT_EQ(LoadFileData("score.vlk", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(GetFileLength("score.vlk"), 0);
    // A failing read does not hide the file: it exists, yet its length is given as 0.
    EXPECT_TRUE(FileExists("score.vlk"));
    EXPECT_EQ(FileRename("score.tmp", "score.vlk"), -1);
    EXPECT_EQ(fake::state().files, before);
    // The write log stays empty after a failed write, whereas the file log names each failed save,
    // load and rename. Asking for the length or for existence adds no entry there.
    EXPECT_TRUE(fake::state().writeLog.empty());
    EXPECT_EQ(
        fake::state().fileLog,
        (std::vector<std::string>{"SaveFileData score.vlk failed", "LoadFileData score.vlk failed",
                                  "FileRename score.tmp score.vlk failed"}));
}

TEST_F(FakeRaylibTest, KeptLogsCarryTheirFrameAndCanLeaveStringsOut) {
    const Font font = LoadFontEx("resources/Font.ttf", 64, nullptr, 0);
    DrawTextEx(font, "SCORE", Vector2{0, 0}, 32, 0, WHITE);
    fake::NextFrame();
    // By default a frame's draws are dropped when it ends, which is why the count further down is
    // one and not two.
    EXPECT_TRUE(fake::state().draws.empty());

    fake::state().keepLogsAcrossFrames = true;
    fake::state().logStrings = false;
    const Sound click = LoadSound("resources/click.ogg");
    DrawTextEx(font, "SCORE", Vector2{0, 0}, 32, 0, WHITE);
    fake::NextFrame();
    PlaySound(click);
    ASSERT_EQ(fake::state().draws.size(), 1u);
    // One NextFrame came before this draw and two before the sound, hence frames 1 and 2.
    EXPECT_EQ(fake::state().draws[0].frame, 1);
    EXPECT_EQ(fake::state().draws[0].text, "");
    EXPECT_EQ(fake::state().draws[0].texturePath, "");
    ASSERT_EQ(fake::state().audio.size(), 1u);
    EXPECT_EQ(fake::state().audio[0].frame, 2);
    EXPECT_EQ(fake::state().audio[0].asset, "");
}

// What raylib cannot survive: a handle used or released after it was released, audio
// after CloseAudioDevice, drawing and loading after CloseWindow.
TEST_F(FakeRaylibTest, ReleasedHandlesAndClosedDevicesFailTheTest) {
    struct Case {
        std::function<void()> misuse;
        std::string message;
    };
    // Handle numbers start afresh at each reset, so the first one created is always 4 and the
    // messages can name it. Sounds and music are named by their file alone.
    const Case cases[] = {
        {[] {
             const Texture2D logo = LoadTexture("resources/logo.png");
             UnloadTexture(logo);
             DrawTexturePro(logo, Rectangle{}, Rectangle{}, Vector2{}, 0, WHITE);
         },
         "DrawTexturePro on texture 4 (resources/logo.png) after it was released"},
        {[] {
             const Texture2D logo = LoadTexture("resources/logo.png");
             UnloadTexture(logo);
             UnloadTexture(logo);
         },
         "UnloadTexture released texture 4 (resources/logo.png) a second time"},
        {[] {
             // A font is followed through its texture, so the message speaks of texture 4 and
             // gives the font's path.
             const Font font = LoadFontEx("resources/Font.ttf", 64, nullptr, 0);
             UnloadFont(font);
             DrawTextEx(font, "x", Vector2{}, 20, 0, WHITE);
         },
         "DrawTextEx on texture 4 (resources/Font.ttf) after it was released"},
        {[] {
             const Sound click = LoadSound("resources/click.ogg");
             UnloadSound(click);
             PlaySound(click);
         },
         "PlaySound (resources/click.ogg) after it was released"},
        {[] {
             const Music tune = LoadMusicStream("resources/wave.ogg");
             UnloadMusicStream(tune);
             UnloadMusicStream(tune);
         },
         "UnloadMusicStream (resources/wave.ogg) released a second time"},
        {[] {
             const Shader shader = LoadShader(nullptr, "resources/retro_screen.fs");
             UnloadShader(shader);
             BeginShaderMode(shader);
         },
         "BeginShaderMode on shader 4 after it was released"},
        {[] {
             const RenderTexture2D target = LoadRenderTexture(1280, 720);
             UnloadRenderTexture(target);
             UnloadRenderTexture(target);
         },
         "UnloadRenderTexture released render texture 4 a second time"},
        {[] {
             InitAudioDevice();
             const Music tune = LoadMusicStream("resources/wave.ogg");
             // The music is never released here, so the closed device alone must cause the
             // failure.
             CloseAudioDevice();
             UpdateMusicStream(tune);
         },
         "UpdateMusicStream (resources/wave.ogg) after CloseAudioDevice"},
        {[] {
             InitWindow(1280, 720, "VELKORA");
             const Texture2D logo = LoadTexture("resources/logo.png");
             // The texture is still live; even giving it back counts as misuse once the window has
             // closed.
             CloseWindow();
             UnloadTexture(logo);
         },
         "UnloadTexture (resources/logo.png) after CloseWindow"},
        {[] {
             InitWindow(1280, 720, "VELKORA");
             CloseWindow();
             ClearBackground(BLACK);
         },
         "ClearBackground after CloseWindow"},
    };
    // The benchmark switches every log off; the checks must stay on.
    for (const bool recordCalls : {true, false}) {
        for (const Case& c : cases) {
            // The reset comes first so that it cannot undo the recording switch set after it, and
            // so that ids and closed devices from the last case do not carry over.
            fake::Reset();
            fake::state().recordCalls = recordCalls;
            EXPECT_NONFATAL_FAILURE(c.misuse(), c.message);
        }
    }
}

TEST_F(FakeRaylibTest, EmptyHandlesAndTheDefaultShaderMayBeReleasedAnyNumberOfTimes) {
    UnloadTexture(Texture2D{});
    // The repeat is the point: a zeroed handle owns nothing, so a second release is no double
    // release.
    UnloadTexture(Texture2D{});
    UnloadSound(Sound{});
    UnloadSound(Sound{});
    fake::state().missingFiles = {"resources/retro_screen.fs"};
    const Shader fallback = LoadShader(nullptr, "resources/retro_screen.fs");
    UnloadShader(fallback);
    UnloadShader(fallback);
    // The default shader stays usable even after two releases, unlike a loaded one, which fails
    // the test here.
    BeginShaderMode(fallback);
    // None of these releases is counted, so comparing loads with unloads is not thrown off by
    // handles that were never loaded.
    EXPECT_EQ(fake::state().unloaded, fake::AssetCounts{});
}

// As raylib: LoadShader never hands back an invalid shader.
TEST_F(FakeRaylibTest, AMissingShaderFileGivesTheDefaultShaderWhichIsValid) {
    fake::state().missingFiles = {"resources/retro_screen.fs"};
    const Shader fallback = LoadShader(nullptr, "resources/retro_screen.fs");
    EXPECT_EQ(fallback.id, fake::kDefaultShaderId);
    EXPECT_TRUE(IsShaderValid(fallback));
    // The fallback does not count as a load, which matches its release not counting as an unload.
    EXPECT_EQ(fake::state().loaded.shaders, 0);

    const Shader loaded = LoadShader(nullptr, "resources/other.fs");
    EXPECT_TRUE(IsShaderValid(loaded));
    // A file that is not listed as missing gets an id of its own and is counted, so the two
    // outcomes can be told apart although both are valid.
    EXPECT_NE(loaded.id, fake::kDefaultShaderId);
    EXPECT_EQ(fake::state().loaded.shaders, 1);
}

}  // namespace
