// The game on the real raylib with its font file cut short: raylib's font reader would
// crash on it, so the game starts with raylib's built-in font instead and plays on.
#include <gtest/gtest.h>
#include <raylib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "SavedFilesInMemory.hpp"
#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "assets/FontCheck.hpp"
#include "scene/SceneRegistry.hpp"

namespace {

const char* const kFontPath = "resources/Font.ttf";

FileBytes RealFont() {
    std::ifstream file(std::string(GetApplicationDirectory()) + kFontPath, std::ios::binary);
    return FileBytes{std::istreambuf_iterator<char>(file), {}};
}

// Runs frames as the main loop does; each is presented.
void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        UpdateFrame();
        BeginDrawing();
        DrawFrame();
        EndDrawing();
    }
}

TEST(RealFontFile, PassesTheCheck) {
    const FileBytes font = RealFont();
    ASSERT_GT(font.size(), 1000u);
    EXPECT_TRUE(FontFileLooksSound(font.data(), font.size()));
}

// The font file cut to GetParam() thousandths of its length; a negative parameter keeps
// that many bytes, 0 drops only the last byte.
class CutFontGame : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (the test script starts Xvfb)";
        SetTraceLogLevel(LOG_WARNING);
        FileBytes font = RealFont();
        ASSERT_GT(font.size(), 1000u);
        const int cut = GetParam();
        const std::size_t length = cut > 0   ? font.size() * static_cast<std::size_t>(cut) / 1000
                                   : cut < 0 ? static_cast<std::size_t>(-cut)
                                             : font.size() - 1;
        font.resize(length);
        rejected = !FontFileLooksSound(font.data(), font.size());
        files.Put(kFontPath, font);
        InitGame();
    }
    void TearDown() override {
        if (!IsWindowReady()) return;
        ShutdownGame();
        CloseWindow();
    }
    SavedFilesInMemory files;
    bool rejected = false;
};

// Whatever the cut, the game starts, shows the menu and plays; a cut the check turns down
// leaves raylib's built-in font in both slots.
TEST_P(CutFontGame, StartsAndPlays) {
    if (GetParam() == 500) {
        EXPECT_TRUE(rejected) << "a font cut in half must be turned down";
    }
    const unsigned defaultTexture = GetFontDefault().texture.id;
    EXPECT_TRUE(IsFontValid(defaultData.font));
    EXPECT_TRUE(IsFontValid(gameplayResource.font));
    EXPECT_EQ(defaultData.font.texture.id == defaultTexture, rejected);
    EXPECT_EQ(gameplayResource.font.texture.id == defaultTexture, rejected);
    RunFrames(3);  // the menu and its texts
    ChangeScene(FindScene("GameplayScene"));
    RunFrames(30);
    Image shot = LoadImageFromScreen();
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    UnloadImage(shot);
}

// Half, a quarter, nine tenths, all but the last byte, inside the table directory, and
// nothing but the version.
INSTANTIATE_TEST_SUITE_P(CutPoints, CutFontGame, ::testing::Values(500, 250, 900, 0, -40, -12, -4));

}  // namespace
