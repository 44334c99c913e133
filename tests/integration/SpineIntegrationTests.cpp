// The spine on the real raylib in a real window (under Xvfb): start-up with the real
// assets, frames presented through the retro shader, and a clean shutdown.
#include <gtest/gtest.h>
#include <raylib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Assets.hpp"
#include "app/Game.hpp"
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

TEST_F(RealGame, PresentsTheFrameUprightAndUnscaled) {
    currentScene->AddUIElement("marker", std::make_unique<CornerMarker>());
    Image shot = RunFramesAndCapture(3);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    Color corner = GetImageColor(shot, 100, 50);
    Color below = GetImageColor(shot, 100, 650);
    Color edge = GetImageColor(shot, 205, 50);  // just right of the marker: unscaled
    UnloadImage(shot);
    // The shader may shade a little (scanlines, vignette), never move or recolour.
    EXPECT_GT(corner.r, 150);
    EXPECT_LT(corner.g, 80);
    EXPECT_LT(below.r, 150);
    EXPECT_GT(below.b, below.r);
    EXPECT_LT(edge.r, 150);
}

TEST_F(RealGame, ShowsTheSkyColourThroughTheShader) {
    Image shot = RunFramesAndCapture(3);
    // Sample a point well inside the frame; clouds may drift there, so look at a few.
    int skyLike = 0;
    for (int x : {100, 400, 900, 1180}) {
        Color c = GetImageColor(shot, x, 360);
        if (c.b > 180 && c.b > c.r + 60) ++skyLike;
    }
    UnloadImage(shot);
    EXPECT_GE(skyLike, 1);
}

// The same game with a sound device: ALSA's null device, chosen through a private HOME,
// stands in for a sound card the test machines do not have.
class RealGameWithSound : public RealGame {
protected:
    void BeforeStartUp() override {
        home = std::filesystem::temp_directory_path() / "velkora-sound-home";
        std::filesystem::create_directories(home);
        std::ofstream(home / ".asoundrc") << "pcm.!default { type null }\n";
        const char* previous = std::getenv("HOME");
        previousHome = previous ? previous : "";
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        RealGame::TearDown();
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
