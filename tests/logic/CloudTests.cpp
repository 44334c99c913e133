// The cloud background: the initial scatter, drift, and recycling around the camera.
#include <gtest/gtest.h>

#include "FakeRaylib.hpp"
#include "effects/Clouds.hpp"

namespace {

constexpr int kSpawnRadius = 5000;  // clouds scatter up to this far from the centre

class CloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        textures[0] = LoadTexture("resources/cloud1.png");
        textures[1] = LoadTexture("resources/cloud2.png");
        textures[2] = LoadTexture("resources/cloud3.png");
    }

    // Each cloud's draws, by their ranges: the angle, the distance from the scatter centre,
    // which of the three pictures, and the size.
    static void ScriptClouds(int count, int angle, int distance, int picture, int size) {
        auto& byRange = fake::state().randomValuesFor;
        byRange[{0, 360}].insert(byRange[{0, 360}].end(), count, angle);
        byRange[{0, kSpawnRadius}].insert(byRange[{0, kSpawnRadius}].end(), count, distance);
        byRange[{0, 2}].insert(byRange[{0, 2}].end(), count, picture);
        byRange[{600, 900}].insert(byRange[{600, 900}].end(), count, size);
    }

    // A generator whose clouds all sit at the centre until a test moves them.
    std::unique_ptr<CloudGenerator> MakeGenerator() {
        ScriptClouds(25, 0, 0, 0, 600);
        return std::make_unique<CloudGenerator>(textures, &camera);
    }

    Texture2D textures[3];
    Vector3 camera{0.0f, 0.0f, 0.0f};
};

TEST_F(CloudTest, EachCloudIsPlacedPicturedAndSizedFromItsOwnDraws) {
    ScriptClouds(1, 90, 1000, 2, 750);
    CloudGenerator generator(textures, &camera);
    ASSERT_EQ(generator.clouds.size(), 25u);
    const GeneratedClouds& first = *generator.clouds.front();
    EXPECT_NEAR(first.transform.translation.x, 640.0f, 0.1f);
    EXPECT_NEAR(first.transform.translation.y, 360.0f + 1000.0f, 0.1f);
    EXPECT_EQ(fake::PathOf(first.texture), "resources/cloud3.png");
    EXPECT_EQ(first.drawSize.x, 750.0f);
    EXPECT_EQ(first.drawSize.y, 750.0f);
    EXPECT_EQ(first.transform.scale.x, 750.0f);
}

TEST_F(CloudTest, CloudsDriftDownSixtyUnitsASecond) {
    auto generator = MakeGenerator();
    fake::state().frameTime = 0.5f;
    generator->Update();
    EXPECT_FLOAT_EQ(generator->clouds[0]->transform.translation.y, 360.0f + 30.0f);
}

TEST_F(CloudTest, ACloudOnTheEdgeOfTheSquareKeepsDrifting) {
    auto generator = MakeGenerator();
    generator->clouds[0]->transform.translation = Vector3{-5000.0f, 0.0f, 0.0f};
    generator->Update();
    EXPECT_EQ(generator->clouds[0]->transform.translation.x, -5000.0f);
    EXPECT_GT(generator->clouds[0]->transform.translation.y, 0.0f);
}

TEST_F(CloudTest, ACloudLeavingDownwardReappearsAboveTheCamera) {
    auto generator = MakeGenerator();
    camera = Vector3{100.0f, 200.0f, 0.0f};
    generator->clouds[0]->transform.translation = Vector3{100.0f, 200.0f + 5100.0f, 0.0f};
    fake::state().randomValues = {80};
    generator->Update();
    // 80 % as far out on the other side, and not drifted this frame.
    EXPECT_NEAR(generator->clouds[0]->transform.translation.y, 200.0f - 0.8f * 5100.0f, 0.01f);
}

TEST_F(CloudTest, ACloudOutsideOnBothAxesReturnsOneAxisPerFrameXFirst) {
    auto generator = MakeGenerator();
    generator->clouds[0]->transform.translation = Vector3{6000.0f, 6000.0f, 0.0f};
    fake::state().randomValues = {70};
    generator->Update();
    EXPECT_NEAR(generator->clouds[0]->transform.translation.x, -4200.0f, 0.01f);
    EXPECT_EQ(generator->clouds[0]->transform.translation.y, 6000.0f);
    fake::state().randomValues = {90};
    generator->Update();
    EXPECT_NEAR(generator->clouds[0]->transform.translation.y, -5400.0f, 0.01f);
}

TEST_F(CloudTest, AFarCloudIsMirroredBackAndForthUntilItLiesInside) {
    auto generator = MakeGenerator();
    generator->clouds[0]->transform.translation = Vector3{20000.0f, 0.0f, 0.0f};
    fake::state().randomValues = {70, 70, 70, 70};
    std::vector<float> xs;
    for (int frame = 0; frame < 5; ++frame) {
        generator->Update();
        xs.push_back(generator->clouds[0]->transform.translation.x);
    }
    EXPECT_NEAR(xs[0], -14000.0f, 0.01f);
    EXPECT_NEAR(xs[1], 9800.0f, 0.01f);
    EXPECT_NEAR(xs[2], -6860.0f, 0.01f);
    EXPECT_NEAR(xs[3], 4802.0f, 0.01f);  // inside now: from here on it only drifts down
    EXPECT_NEAR(xs[4], 4802.0f, 0.01f);
}

TEST_F(CloudTest, ScatteringAgainUsesTheFixedCentreNotTheCamera) {
    auto generator = MakeGenerator();
    camera = Vector3{99999.0f, 99999.0f, 0.0f};
    fake::state().randomValuesFor[{0, 360}].assign(25, 180);
    fake::state().randomValuesFor[{0, kSpawnRadius}].assign(25, 100);
    generator->ScatterClouds();
    for (const auto& cloud : generator->clouds) {
        EXPECT_NEAR(cloud->transform.translation.x, 540.0f, 0.1f);
        EXPECT_NEAR(cloud->transform.translation.y, 360.0f, 0.1f);
        EXPECT_EQ(cloud->drawSize.x, 600.0f);
    }
}

TEST_F(CloudTest, CloudsAreDrawnStretchedIntoTheirSquareInCreationOrder) {
    auto generator = MakeGenerator();
    generator->clouds[1]->transform.translation = Vector3{1000.0f, 500.0f, 0.0f};
    generator->Draw();
    auto draws = fake::DrawsOf("DrawTexturePro");
    ASSERT_EQ(draws.size(), 25u);
    EXPECT_EQ(draws[1].dest.x, 700.0f);
    EXPECT_EQ(draws[1].dest.y, 200.0f);
    EXPECT_EQ(draws[1].dest.width, 600.0f);
    EXPECT_EQ(draws[1].source.width, 64.0f);
}

// A 64-texel picture whose texels 16-31 across and 8-39 down show: in a 640-unit square the
// renderer is kept to those texels' frame pixels (and one more on each side), seen through
// the camera; a cloud whose visible part misses the frame is not drawn at all.
TEST_F(CloudTest, OnlyThePixelsAPictureShowsOnAreDrawnAndACloudOffTheFrameNotAtAll) {
    struct Case {
        const char* what;
        Vector2 centre;
        float zoom;
        Rectangle clip;  // x, y, width, height in frame pixels; zero: not drawn
    };
    const Case cases[] = {
        {"at its place", {640.0f, 360.0f}, 1.0f, {479.0f, 119.0f, 162.0f, 322.0f}},
        {"at half size", {640.0f, 360.0f}, 0.5f, {559.0f, 239.0f, 82.0f, 162.0f}},
        {"cut by the left edge", {100.0f, 360.0f}, 1.0f, {0.0f, 119.0f, 101.0f, 322.0f}},
        {"only its see-through part on the frame",
         {640.0f, -90.0f},
         1.0f,
         {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        fake::Reset();
        const Texture2D texture = LoadTexture("resources/cloud1.png");
        GeneratedClouds cloud(c.centre, texture, Rectangle{16.0f, 8.0f, 16.0f, 32.0f}, 640.0f, 0.0f,
                              Vector2{0.0f, 1.0f});
        fake::NextFrame();
        BeginMode2D(Camera2D{{640.0f, 360.0f}, {640.0f, 360.0f}, 0.0f, c.zoom});
        cloud.Draw();
        EndMode2D();
        const auto clips = fake::DrawsOf("BeginScissorMode");
        const auto draws = fake::DrawsOf("DrawTexturePro");
        if (c.clip.width == 0.0f) {
            EXPECT_TRUE(draws.empty()) << c.what;
            EXPECT_TRUE(clips.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(clips.size(), 1u) << c.what;
        ASSERT_EQ(draws.size(), 1u) << c.what;
        EXPECT_EQ(draws[0].source.width, 64.0f) << c.what << ": the whole picture is drawn";
        EXPECT_EQ(clips[0].dest.x, c.clip.x) << c.what;
        EXPECT_EQ(clips[0].dest.y, c.clip.y) << c.what;
        EXPECT_EQ(clips[0].dest.width, c.clip.width) << c.what;
        EXPECT_EQ(clips[0].dest.height, c.clip.height) << c.what;
    }
}

}  // namespace
