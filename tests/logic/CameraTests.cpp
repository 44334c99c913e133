// The camera: following, the circular shake and its decay, zoom easing and the view
// offset, the same per second at any frame rate.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeRaylib.hpp"
#include "scene/CameraObject.hpp"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }

    // Runs the camera for `seconds` at `fps` frames per second.
    static void RunFor(CameraObject& camera, float seconds, int fps) {
        // Frame time and frame count both come from fps, so each rate covers the same stretch of
        // time. Rounding keeps a product that falls just under a whole number from losing a frame.
        fake::state().frameTime = 1.0f / fps;
        for (int frame = 0; frame < std::lround(seconds * fps); ++frame) {
            camera.Update();
            fake::NextFrame();
        }
    }
};

// With nothing to follow, the target and the offset are both the screen centre; at zoom 0.5 a
// world unit covers half a pixel.
TEST_F(CameraTest, AtRestItShowsTheWorldAroundTheScreenCentreAtHalfScale) {
    CameraObject camera;
    camera.Update();
    EXPECT_EQ(camera.camera.target.x, 640.0f);
    EXPECT_EQ(camera.camera.target.y, 360.0f);
    EXPECT_EQ(camera.camera.offset.x, 640.0f);
    EXPECT_EQ(camera.camera.offset.y, 360.0f);
    EXPECT_FLOAT_EQ(camera.camera.zoom, 0.5f);
    EXPECT_EQ(camera.camera.rotation, 0.0f);
}

TEST_F(CameraTest, FollowsTheTargetAndSlidesTheViewByTheScreenOffset) {
    CameraObject camera;
    Vector3 fighter{100.0f, -280.0f, 0.0f};
    // The camera is given the address of the position, so the vector has to outlive the updates
    // that follow it.
    camera.followTarget = &fighter;
    camera.screenOffset = Vector2{0.0f, 1000.0f};
    camera.Update();
    EXPECT_EQ(camera.camera.target.x, 100.0f);
    EXPECT_EQ(camera.camera.target.y, -280.0f);
    // The followed point sits 1000 pixels below the centre: off the bottom of the frame.
    EXPECT_EQ(camera.camera.offset.y, 1360.0f);
}

// The decay comes first: 80 x 0.9 = 72, and 72 x 0.6503 = 46.82 across. Applying the shake before
// decaying it would give 80 x 0.6503 = 52.02.
TEST_F(CameraTest, ShakeWobblesInACircleAndIsDecayedOnceBeforeItIsApplied) {
    CameraObject camera;
    fake::state().time = 0.3;
    camera.shakeAmount = 80.0f;
    camera.Update();
    EXPECT_FLOAT_EQ(camera.shakeAmount, 72.0f);
    // 0.3 s into the wobble at 50 radians a second: sin 15 = 0.6503, cos 15 = -0.7597.
    EXPECT_NEAR(camera.camera.target.x, 640.0f + 46.82f, 0.01f);
    EXPECT_NEAR(camera.camera.target.y, 360.0f - 54.70f, 0.01f);
}

TEST_F(CameraTest, ATinyShakeSnapsToZeroWithoutDecaying) {
    CameraObject camera;
    camera.shakeAmount = 0.005f;
    camera.Update();
    EXPECT_EQ(camera.shakeAmount, 0.0f);
}

// Multiplying by 0.9 alone would not reach zero within the 200 frames; the snap ends the loop.
// After 86 decays about 0.0093 is left. The limit of 200 turns a shake that never ends into a
// failed check instead of a hang.
TEST_F(CameraTest, AHitShakeDiesOutAfterAboutEightySixFrames) {
    CameraObject camera;
    camera.shakeAmount = 80.0f;
    int frames = 0;
    while (camera.shakeAmount > 0.0f && frames < 200) {
        camera.Update();
        ++frames;
    }
    EXPECT_GE(frames, 86);
    EXPECT_LE(frames, 88);
}

// After one second the shake should be near 80 x 0.9^60 = 0.144 and the zoom near 0.25 + 0.25 x
// 0.99^60 = 0.387, whether reached in 30, 60 or 144 steps.
TEST_F(CameraTest, ShakeAndZoomChangeTheSamePerSecondAtAnyFrameRate) {
    CameraObject reference;
    reference.shakeAmount = 80.0f;
    reference.targetZoom = 0.25f;
    RunFor(reference, 1.0f, 60);
    for (int fps : {30, 144}) {
        SCOPED_TRACE(fps);
        CameraObject camera;
        camera.shakeAmount = 80.0f;
        camera.targetZoom = 0.25f;
        RunFor(camera, 1.0f, fps);
        EXPECT_NEAR(camera.shakeAmount, reference.shakeAmount, 1e-3f);
        EXPECT_NEAR(camera.camera.zoom, reference.camera.zoom, 1e-4f);
    }
}

// Steps compound instead of adding up: two decays leave 0.9 x 0.9 = 0.81, so 64.8, where a doubled
// single step would leave 64. The zoom likewise reaches 0.495025 and not 0.495, which the
// tolerance of 1e-6 tells apart.
TEST_F(CameraTest, AtThirtyFramesPerSecondOneFrameIsTwoSixtiethSteps) {
    CameraObject camera;
    fake::state().frameTime = 1.0f / 30.0f;
    camera.shakeAmount = 80.0f;
    camera.targetZoom = 0.25f;
    camera.Update();
    EXPECT_NEAR(camera.shakeAmount, 80.0f * 0.81f, 1e-3f);
    EXPECT_NEAR(camera.camera.zoom, 0.5f - 0.25f * (1.0f - 0.99f * 0.99f), 1e-6f);
}

}  // namespace
