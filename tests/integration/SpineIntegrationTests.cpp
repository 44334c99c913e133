// The spine on the real raylib in a real window (under Xvfb): start-up with the real
// assets, frames presented through the retro shader, and a clean shutdown. What the game
// saves stays in memory: the build's own high-score file is never written.
#include <gtest/gtest.h>
#include <raylib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SavedFilesInMemory.hpp"
#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "scene/SceneRegistry.hpp"

namespace {

// Paints the top-left corner of the UI red, so the presented frame shows which way is up.
struct CornerMarker : UIElement {
    void Draw() override { DrawRectangle(0, 0, 200, 100, Color{255, 0, 0, 255}); }
};

class RealGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (the test script starts Xvfb)";
        SetTraceLogLevel(LOG_WARNING);
        BeforeStartUp();
        if (HasFatalFailure()) return;
        InitGame();
    }
    virtual void BeforeStartUp() {}
    void TearDown() override {
        if (!IsWindowReady()) return;
        ShutdownGame();
        CloseWindow();
    }

    // Runs frames as the main loop does and returns the last one as presented.
    Image RunFramesAndCapture(int frames) {
        for (int i = 0; i < frames; ++i) {
            UpdateFrame();
            BeginDrawing();
            DrawFrame();
            if (i + 1 < frames) EndDrawing();
        }
        Image shot = LoadImageFromScreen();
        EndDrawing();
        return shot;
    }

    SavedFilesInMemory files;
};

TEST_F(RealGame, OpensATitledWindowWithEveryAssetLoaded) {
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_EQ(GetScreenHeight(), 720);
    EXPECT_TRUE(IsShaderValid(retroShader));
    EXPECT_TRUE(IsRenderTextureValid(renderTarget));
    EXPECT_TRUE(IsTextureValid(logoTexture));
    EXPECT_TRUE(IsFontValid(defaultData.font));
    EXPECT_TRUE(IsTextureValid(gameplayResource.fighterTextures[2]));
    EXPECT_GT(menuMusic.frameCount, 0u);
}

FileBytes BytesOnDisk(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return FileBytes{std::istreambuf_iterator<char>(file), {}};
}

// The game's start-up moved into the build folder; saving the best score there must not
// reach the disk, and loading it back must see what was saved.
TEST_F(RealGame, SavesStayInMemoryAndTheBuildsScoreFileIsUntouched) {
    const std::filesystem::path onDisk =
        std::filesystem::path(GetWorkingDirectory()) / "resources" / "score.vlk";
    const bool existed = std::filesystem::exists(onDisk);
    const FileBytes before = BytesOnDisk(onDisk);
    FileBytes best{0x39, 0x05, 0x00, 0x00};
    if (before == best) best[0] ^= 0xFF;

    ASSERT_TRUE(SaveFileData("resources/score.vlk", best.data(), static_cast<int>(best.size())));
    int size = 0;
    unsigned char* loaded = LoadFileData("resources/score.vlk", &size);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FileBytes(loaded, loaded + size), best);
    UnloadFileData(loaded);

    EXPECT_EQ(std::filesystem::exists(onDisk), existed) << onDisk;
    EXPECT_EQ(BytesOnDisk(onDisk), before) << onDisk;
    ASSERT_EQ(files.Files().count("resources/score.vlk"), 1u);
    EXPECT_EQ(files.Files().at("resources/score.vlk"), best);
}

// The marker's red; the sky, the clouds and the menu have nothing like it.
bool IsMarkerRed(Color c) {
    return c.r > 150 && c.g < 80 && c.b < 80;
}

TEST_F(RealGame, PresentsTheFrameUprightAndUnscaled) {
    currentScene->AddUIElement("marker", std::make_unique<CornerMarker>());
    Image shot = RunFramesAndCapture(3);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // The shader may shade a little (scanlines, vignette), never move or recolour.
    EXPECT_TRUE(IsMarkerRed(GetImageColor(shot, 100, 50)));
    EXPECT_TRUE(IsMarkerRed(GetImageColor(shot, 195, 95)));
    EXPECT_FALSE(IsMarkerRed(GetImageColor(shot, 100, 650)));  // not flipped
    EXPECT_FALSE(IsMarkerRed(GetImageColor(shot, 205, 50)));   // not scaled
    EXPECT_FALSE(IsMarkerRed(GetImageColor(shot, 100, 105)));
    UnloadImage(shot);
}

TEST_F(RealGame, ShowsTheSkyColourThroughTheShader) {
    Image shot = RunFramesAndCapture(3);
    // Clouds drift anywhere, so look for open sky over a grid of the whole frame.
    int skyLike = 0, samples = 0;
    for (int y = 20; y < 720; y += 40) {
        for (int x = 20; x < 1280; x += 40) {
            const Color c = GetImageColor(shot, x, y);
            const bool sky = c.r > 40 && c.r < 90 && c.g > 130 && c.g < 180 && c.b > 200;
            skyLike += sky ? 1 : 0;
            ++samples;
        }
    }
    UnloadImage(shot);
    EXPECT_GT(skyLike, samples / 4);
}

// The same game with a sound device: ALSA's null device, chosen through a private HOME,
// stands in for a sound card the test machines do not have.
class RealGameWithSound : public RealGame {
protected:
    void BeforeStartUp() override {
        // A folder of this run's own: runs side by side never share it.
        std::string folder =
            (std::filesystem::temp_directory_path() / "velkora-home.XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        home = folder;
        std::ofstream(home / ".asoundrc") << "pcm.!default { type null }\n";
        const char* previous = std::getenv("HOME");
        previousHome = previous ? previous : "";
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        RealGame::TearDown();
        if (home.empty()) return;
        setenv("HOME", previousHome.c_str(), 1);
        std::filesystem::remove_all(home);
    }
    std::filesystem::path home;
    std::string previousHome;
};

TEST_F(RealGameWithSound, TheMenuMusicPlaysAndStopsWhenTheMenuIsLeft) {
    ASSERT_TRUE(IsAudioDeviceReady());
    ASSERT_TRUE(IsMusicValid(menuMusic));
    UnloadImage(RunFramesAndCapture(2));
    EXPECT_TRUE(IsMusicStreamPlaying(menuMusic));
    ChangeScene(FindScene("CreditScene"));
    EXPECT_FALSE(IsMusicStreamPlaying(menuMusic));
    ChangeScene(FindScene("MainMenuScene"));
    EXPECT_TRUE(IsMusicStreamPlaying(menuMusic));
}

}  // namespace
