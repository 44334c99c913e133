// The program's spine on the fake raylib: start-up, the fixed update and render order of
// a frame, the asset registry, the main loop and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "GameTestSupport.hpp"
#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "scene/SceneRegistry.hpp"

namespace {

std::vector<std::string> journal;

// The frame shown in the window: the draws of the render texture.
std::vector<fake::DrawCall> Presents() {
    std::vector<fake::DrawCall> presents;
    for (const auto& call : fake::DrawsOf("DrawTexturePro")) {
        if (call.texturePath == "<render texture>") presents.push_back(call);
    }
    return presents;
}

void ExpectRectangle(Rectangle actual, Rectangle expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

void ExpectSameColor(Color actual, Color expected) {
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.a, expected.a);
}

// A scene that writes what the main loop asks of it into the journal.
struct JournalScene : Scene {
    explicit JournalScene(std::string name) : Scene(::defaultData), name(std::move(name)) {
        clearColor = Color{65, 166, 246, 255};
    }
    void OnSceneEnter(Scene*) override { journal.push_back(name + " enter"); }
    void OnSceneExit(Scene* next) override {
        journal.push_back(name + " exit" + (next ? "" : " to nothing"));
    }
    void OnMouseClick(Vector2) override {
        journal.push_back(name + " click");
        if (onClick) onClick();
    }
    void OnMouseMove(Vector2) override { journal.push_back(name + " move"); }
    void Update() override {
        journal.push_back(name + " update");
        if (onUpdate) onUpdate();
    }
    std::string name;
    std::function<void()> onClick, onUpdate;
};

class SpineTest : public RunningGame {
protected:
    void SetUp() override {
        journal.clear();
        RunningGame::SetUp();
    }
    // Puts journal scenes in the registry in place of the menu and the credits.
    std::pair<JournalScene*, JournalScene*> UseJournalScenes() {
        auto* first = new JournalScene("menu");
        auto* second = new JournalScene("credits");
        currentScene = nullptr;
        scenes["MainMenuScene"].reset(first);
        scenes["CreditScene"].reset(second);
        currentScene = first;
        return {first, second};
    }
    // The file a lifecycle entry names: "LoadSound resources/hit.ogg" -> "resources/hit.ogg".
    static std::string PathIn(const std::string& entry) {
        const auto space = entry.find(' ');
        return space == std::string::npos ? "" : entry.substr(space + 1);
    }
    static std::vector<std::string> Functions() {
        std::vector<std::string> names;
        for (const auto& call : fake::state().draws) names.push_back(call.function);
        return names;
    }
};

TEST_F(SpineTest, StartUpOpensTheWindowFromTheExecutablesFolderAndEntersTheMenu) {
    EXPECT_EQ(fake::state().workingDirectory, fake::state().applicationDirectory);
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_EQ(GetScreenHeight(), 720);
    EXPECT_EQ(fake::DrawsOf("InitWindow").at(0).text, "VELKORA");
    EXPECT_EQ(fake::state().targetFps, 60);
    EXPECT_TRUE(IsAudioDeviceReady());
    for (const char* name : {"MainMenuScene", "GameplayScene", "CreditScene"}) {
        ASSERT_NE(FindScene(name), nullptr) << name;
        EXPECT_EQ(FindScene(name)->clearColor.b, 246);
    }
    EXPECT_EQ(scenes.size(), 3u);
    EXPECT_EQ(currentScene, FindScene("MainMenuScene"));
    // The gameplay scene builds its fighter at start-up, which starts its engine loop; it
    // stays silent until a run's fly-in updates it.
    std::vector<std::string> started = fake::AudioAssetsOf("PlayMusicStream");
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started,
              (std::vector<std::string>{"resources/fighter_engine.ogg", "resources/wave.ogg"}));
    EXPECT_EQ(cloudGenerator->clouds.size(), 25u);
}

// Every load is matched by one release of the same file; only the font file is loaded
// twice, for its two separate font objects. A second release of one handle fails the test
// in the fake itself.
TEST_F(SpineTest, EveryAssetIsLoadedOnceAndReleasedOnce) {
    ShutdownGame();
    std::map<std::string, int> loads, releases;
    for (const std::string& entry : fake::state().lifecycle) {
        // A shader is released by its handle alone, which names no file.
        const std::string path = entry.rfind("LoadShader", 0) == 0 ? "<shader>" : PathIn(entry);
        if (entry.rfind("Load", 0) == 0) ++loads[path];
        if (entry.rfind("Unload", 0) == 0) ++releases[path];
    }
    ASSERT_FALSE(loads.empty());
    for (const auto& [path, count] : loads) {
        EXPECT_EQ(count, path == fake::kFontPath ? 2 : 1) << path;
    }
    EXPECT_EQ(loads.count("<shader>"), 1u);
    EXPECT_EQ(releases, loads);
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded);
    InitGame();  // TearDown shuts down once more
}

TEST_F(SpineTest, OnlyTheUiCopyOfTheFontIsSwitchedToCrispFiltering) {
    EXPECT_NE(defaultData.font.texture.id, gameplayResource.font.texture.id);
    EXPECT_EQ(fake::state().textureFilters.count(gameplayResource.font.texture.id), 0u);
    EXPECT_EQ(fake::state().textureFilters.at(defaultData.font.texture.id), TEXTURE_FILTER_POINT);
}

TEST_F(SpineTest, AClickThatSwitchesScenesHandsTheRestOfTheFrameToTheNewScene) {
    auto [menu, credits] = UseJournalScenes();
    menu->onClick = [credits = credits] { ChangeScene(credits); };
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    fake::MoveMouse(Vector2{300, 300});
    UpdateFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"menu click", "menu exit", "credits enter",
                                                 "credits move", "credits update"}));
}

TEST_F(SpineTest, TheCameraUpdatesAfterTheSceneInTheSameFrame) {
    auto [menu, credits] = UseJournalScenes();
    menu->onUpdate = [] { cameraObject->shakeAmount = 80.0f; };
    UpdateFrame();
    EXPECT_FLOAT_EQ(cameraObject->shakeAmount, 72.0f);
}

TEST_F(SpineTest, AMouseThatDidNotMoveSendsNoMove) {
    UseJournalScenes();
    fake::MoveMouse(Vector2{0.0000001f, 0.0f});
    UpdateFrame();
    EXPECT_EQ(journal, std::vector<std::string>{"menu update"});
}

TEST_F(SpineTest, TheFrameIsComposedOffScreenAndPresentedUprightThroughTheShader) {
    UseJournalScenes();
    RunFrame();
    UpdateFrame();
    DrawFrame();
    std::vector<std::string> calls = Functions();
    // The clouds, each drawn inside its clip, are counted elsewhere.
    for (const char* cloudCall : {"DrawTexturePro", "BeginScissorMode", "EndScissorMode"})
        calls.erase(std::remove(calls.begin(), calls.end(), cloudCall), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"BeginTextureMode", "ClearBackground", "BeginMode2D",
                                               "ClearBackground", "EndMode2D", "EndTextureMode",
                                               "ClearBackground", "SetShaderValue",
                                               "BeginShaderMode", "EndShaderMode"}));
    const auto clears = fake::DrawsOf("ClearBackground");
    EXPECT_EQ(clears[0].color.r, 0);
    EXPECT_EQ(clears[1].color.r, 65);
    EXPECT_EQ(fake::DrawsOf("BeginMode2D")[0].camera.zoom, cameraObject->camera.zoom);
    const auto presents = Presents();
    ASSERT_EQ(presents.size(), 1u);
    EXPECT_EQ(presents[0].source.width, 1280.0f);
    EXPECT_EQ(presents[0].source.height,
              -720.0f);  // flipped: render textures are stored upside down
    ExpectRectangle(presents[0].dest, Rectangle{0, 0, 1280, 720});
    EXPECT_EQ(fake::DrawsOf("DrawTexturePro").back().texturePath, "<render texture>");
}

// The frame is scaled whole into the window, centred, the bars cleared black; a window with
// no area shows nothing and draws nothing outside it.
TEST_F(SpineTest, TheFrameFillsAWindowOfAnySizeBetweenBlackBars) {
    struct Case {
        int width, height;
        std::vector<Rectangle> shownAt;
    };
    const Case cases[] = {
        {1920, 1080, {{0, 0, 1920, 1080}}},     {1920, 1200, {{0, 60, 1920, 1080}}},
        {1000, 1000, {{0, 218, 1000, 562.5f}}}, {640, 360, {{0, 0, 640, 360}}},
        {1, 1, {{0, 0, 1, 0.5625f}}},           {0, 0, {}},
    };
    UseJournalScenes();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        fake::ResizeWindow(c.width, c.height);
        RunFrame();
        DrawFrame();
        const auto clears = fake::DrawsOf("ClearBackground");
        ASSERT_EQ(clears.size(), 3u);
        ExpectSameColor(clears[2].color, BLACK);
        const auto presents = Presents();
        ASSERT_EQ(presents.size(), c.shownAt.size());
        if (!presents.empty()) ExpectRectangle(presents[0].dest, c.shownAt[0]);
    }
}

TEST_F(SpineTest, AShaderFileThatDoesNotCompileLeavesTheFramePresentedWithoutTheEffect) {
    ShutdownGame();
    fake::Reset();
    fake::state().brokenShaderFiles = {"resources/retro_screen.fs"};
    InitGame();
    EXPECT_FALSE(IsShaderValid(retroShader));
    RunFrames(2);
    ClickAt(Vector2{640, 450});
    RunFrames(2);
    UpdateFrame();
    DrawFrame();
    EXPECT_TRUE(fake::DrawsOf("BeginShaderMode").empty());
    EXPECT_EQ(Presents().size(), 1u);
}

// The click, the intro messages' sound and the start of play each play one of them.
TEST_F(SpineTest, SoundFilesCutToNothingStaySilentAndAreReleasedOnce) {
    ShutdownGame();
    fake::Reset();
    fake::state().framelessSoundFiles = {"resources/click.ogg", "resources/enter.ogg",
                                         "resources/random.ogg"};
    InitGame();
    RunFrames(2);
    ClickAt(Vector2{640, 450});
    RunFrames(8 * 60);
    fake::Tap(KEY_ENTER);
    RunFrames(2);
    EXPECT_EQ(fake::state().warnings.size(), 3u);
    ShutdownGame();
    EXPECT_EQ(fake::state().loaded.sounds, fake::state().unloaded.sounds);
    InitGame();
}

TEST_F(SpineTest, CloudsAreDrawnOverTheWorldInsideTheCamera) {
    UseJournalScenes();
    DrawFrame();
    std::vector<std::string> calls = Functions();
    auto firstCloud = std::find(calls.begin(), calls.end(), "DrawTexturePro");
    auto worldClear = std::find(calls.begin() + 2, calls.end(), "ClearBackground");
    auto endCamera = std::find(calls.begin(), calls.end(), "EndMode2D");
    EXPECT_LT(worldClear, firstCloud);
    EXPECT_LT(firstCloud, endCamera);
    // Every cloud whose square reaches the frame through the camera, and no other.
    const Camera2D& camera = cameraObject->camera;
    const Vector2 frameTopLeft = GetScreenToWorld2D(Vector2{0.0f, 0.0f}, camera);
    const Vector2 frameBottomRight = GetScreenToWorld2D(Vector2{1280.0f, 720.0f}, camera);
    size_t onFrame = 0;
    for (const auto& cloud : cloudGenerator->clouds) {
        const Vector3 c = cloud->transform.translation;
        const float half = 0.5f * cloud->drawSize.x;
        if (c.x + half > frameTopLeft.x && c.x - half < frameBottomRight.x &&
            c.y + half > frameTopLeft.y && c.y - half < frameBottomRight.y)
            ++onFrame;
    }
    EXPECT_GT(onFrame, 0u);
    EXPECT_EQ(fake::DrawsOf("DrawTexturePro").size() - Presents().size(), onFrame);
}

TEST_F(SpineTest, ShutdownLeavesTheCurrentSceneWithNoNextAndReleasesEverything) {
    UseJournalScenes();
    ShutdownGame();
    EXPECT_EQ(journal, std::vector<std::string>{"menu exit to nothing"});
    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(currentScene, nullptr);
    EXPECT_EQ(cameraObject, nullptr);
    EXPECT_EQ(cloudGenerator, nullptr);
    EXPECT_FALSE(IsAudioDeviceReady());
    // A frame after shutdown does nothing at all.
    fake::NextFrame();
    UpdateFrame();
    DrawFrame();
    EXPECT_TRUE(fake::state().draws.empty());
    EXPECT_TRUE(fake::state().audio.empty());
    InitGame();
}

TEST_F(SpineTest, TheGameRunsWithEveryAssetFileMissing) {
    ShutdownGame();
    fake::Reset();
    fake::state().allFilesMissing = true;
    InitGame();
    RunFrames(3);
    ClickAt(Vector2{640, 450});
    RunFrames(3);
    EXPECT_TRUE(fake::AudioOf("PlayMusicStream").empty());
    EXPECT_EQ(fake::state().loaded, (fake::AssetCounts{0, 0, 0, 0, 0, 1}));
}

TEST(MainLoop, RunsUntilTheWindowAsksToCloseThenShutsDown) {
    fake::Reset();
    quitRequested = false;
    fake::state().closeAfterFrames = 3;
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(fake::state().framesPresented, 3);
    EXPECT_FALSE(fake::state().windowOpen);
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded);
    EXPECT_TRUE(scenes.empty());
}

// ESC is raylib's default exit key, left as it is: a tap ends the loop before another
// frame, and the game shuts down as from the window's close button.
TEST(MainLoop, EscapeEndsTheLoopBeforeTheNextFrame) {
    fake::Reset();
    quitRequested = false;
    fake::state().closeAfterFrames = 100;  // a safety net: ESC must end it first
    fake::state().frameScript = [](int frame) {
        if (frame == 2) fake::Tap(KEY_ESCAPE);
    };
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(fake::state().framesPresented, 2);
    EXPECT_FALSE(fake::state().windowOpen);
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded);
}

// The player clicks QUIT GAME as the third frame begins: that frame is still drawn, then
// the loop ends and the game shuts down.
TEST(MainLoop, QuitGameEndsTheLoopAfterItsFrameIsDrawn) {
    fake::Reset();
    quitRequested = false;
    fake::state().closeAfterFrames = 100;  // a safety net: the quit flag must end it first
    fake::state().keepLogsAcrossFrames = true;
    fake::state().frameScript = [](int frame) {
        if (frame != 2) return;
        fake::MoveMouse(Vector2{640, 590});
        fake::TapButton(MOUSE_BUTTON_LEFT);
    };
    EXPECT_EQ(RunGame(), 0);
    EXPECT_TRUE(quitRequested);
    EXPECT_EQ(fake::state().framesPresented, 3);
    const auto presented = Presents();
    ASSERT_EQ(presented.size(), 3u);
    EXPECT_EQ(presented.back().frame, 2);
    EXPECT_EQ(fake::AudioAssetsOf("PlaySound"), std::vector<std::string>{"resources/click.ogg"});
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded);
    quitRequested = false;
}

// Assets live only while the window and the audio device that own them are open: every
// load comes after both opened, every release before either closes.
TEST(MainLoop, AssetsLiveOnlyWhileTheWindowAndTheAudioDeviceAreOpen) {
    fake::Reset();
    quitRequested = false;
    fake::state().closeAfterFrames = 1;
    RunGame();
    const std::vector<std::string>& log = fake::state().lifecycle;
    const auto at = [&log](const char* entry) {
        const auto found = std::find(log.begin(), log.end(), entry);
        EXPECT_NE(found, log.end()) << entry;
        return found - log.begin();
    };
    const auto opened = std::max(at("InitWindow"), at("InitAudioDevice"));
    const auto closed = std::min(at("CloseWindow"), at("CloseAudioDevice"));
    int loads = 0, releases = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const auto index = static_cast<std::ptrdiff_t>(i);
        if (log[i].rfind("Load", 0) == 0) {
            ++loads;
            EXPECT_GT(index, opened) << log[i];
            EXPECT_LT(index, closed) << log[i];
        }
        if (log[i].rfind("Unload", 0) == 0) {
            ++releases;
            EXPECT_GT(index, opened) << log[i];
            EXPECT_LT(index, closed) << log[i];
        }
    }
    EXPECT_GT(loads, 0);
    EXPECT_EQ(releases, loads);
    // The window goes before the sound device, whose close may hang on a lost sound server.
    EXPECT_LT(at("CloseWindow"), at("CloseAudioDevice"));
}

}  // namespace
