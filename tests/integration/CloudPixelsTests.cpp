// Clouds on the real renderer: keeping the renderer to the part of each picture that shows
// anything paints exactly the pixels the whole picture paints, wherever the cloud sits, at
// the menu's and play's zoom, at any size a cloud is given and turned.
#include <gtest/gtest.h>
#include <raylib.h>

#include <cstdlib>
#include <string>

#include "SavedFilesInMemory.hpp"
#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "effects/Clouds.hpp"
#include "scene/Frame.hpp"
#include "scene/Scene.hpp"

namespace {

struct CloudView {
    float size;
    Vector2 position;  // the cloud's centre in the world
    float zoom;
    float rotation;
};

class CloudPixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (the test script starts Xvfb)";
        SetTraceLogLevel(LOG_WARNING);
        InitGame();
        canvas = LoadRenderTexture(kScreenWidth, kScreenHeight);
    }
    void TearDown() override {
        if (!IsWindowReady()) return;
        UnloadRenderTexture(canvas);
        ShutdownGame();
        CloseWindow();
    }

    // The cloud over the sky through a camera on the screen's centre, as read back.
    Image Paint(GeneratedClouds& cloud, const CloudView& view) {
        const Camera2D camera{kScreenCentre, kScreenCentre, 0.0f, view.zoom};
        cloud.transform.translation = Vector3{view.position.x, view.position.y, 0.0f};
        cloud.transform.rotation.z = view.rotation;
        BeginTextureMode(canvas);
        ClearBackground(kSkyColor);
        BeginMode2D(camera);
        cloud.Draw();
        EndMode2D();
        EndTextureMode();
        return LoadImageFromTexture(canvas.texture);
    }

    // How many pixels differ between the cloud drawn whole and drawn by its visible part.
    int DifferingPixels(int picture, const CloudView& view) {
        const Texture2D texture = cloudTextures[picture];
        const Rectangle whole{0.0f, 0.0f, static_cast<float>(texture.width),
                              static_cast<float>(texture.height)};
        GeneratedClouds cloud(view.position, texture, whole, view.size, 0.0f, {0.0f, 1.0f});
        Image wholeShot = Paint(cloud, view);
        cloud.visiblePart = cloudVisibleParts[picture];
        Image partShot = Paint(cloud, view);
        const auto* a = static_cast<const Color*>(wholeShot.data);
        const auto* b = static_cast<const Color*>(partShot.data);
        int differing = 0;
        for (int i = 0; i < wholeShot.width * wholeShot.height; ++i) {
            if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a)
                ++differing;
        }
        UnloadImage(wholeShot);
        UnloadImage(partShot);
        return differing;
    }

    SavedFilesInMemory files;
    RenderTexture2D canvas{};
};

TEST_F(CloudPixels, EveryPictureHasASmallerVisiblePartThatPaintsTheSamePixels) {
    const CloudView views[] = {
        {600.0f, {640.0f, 360.0f}, 0.5f, 0.0f},    // the menu's zoom, on the centre
        {900.0f, {123.4f, 987.6f}, 0.5f, 0.0f},    // the menu's zoom, off centre, cut by the edge
        {777.0f, {640.3f, 359.7f}, 1.0f, 0.0f},    // play's zoom, between pixels
        {613.0f, {-51.25f, 402.5f}, 1.0f, 0.0f},   // play's zoom, half off the screen
        {731.0f, {911.0f, 245.0f}, 0.731f, 0.0f},  // an easing zoom
        {650.0f, {640.0f, 360.0f}, 1.0f, 30.0f},   // turned about its corner
    };
    for (int picture = 0; picture < 3; ++picture) {
        const Rectangle part = cloudVisibleParts[picture];
        EXPECT_LT(part.width * part.height,
                  0.75f * cloudTextures[picture].width * cloudTextures[picture].height)
            << "cloud " << picture + 1;
        for (const CloudView& view : views) {
            EXPECT_EQ(DifferingPixels(picture, view), 0)
                << "cloud " << picture + 1 << ", size " << view.size << " at (" << view.position.x
                << ", " << view.position.y << "), zoom " << view.zoom << ", turned "
                << view.rotation;
        }
    }
}

}  // namespace
