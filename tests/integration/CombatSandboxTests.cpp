// A sandbox of the combat entities on the real raylib, in a real window under Xvfb, with
// the real pictures: a circling fighter with its contrail, smoke and gun, and a damaged
// target ship with its marker and announcement. The last frame is saved beside the test
// as combat_sandbox.png for a person to look at.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "entities/Angles.hpp"
#include "entities/Bullet.hpp"
#include "entities/Fighter.hpp"
#include "entities/TargetShip.hpp"
#include "scene/Frame.hpp"
#include "scene/SceneRegistry.hpp"
#include "ui/AnimatedElements.hpp"

namespace {

constexpr int kSandboxFrames = 180;  // three seconds at 60 frames per second
constexpr float kSandboxZoom = 0.25f;

class CombatSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (the test script starts Xvfb)";
        SetTraceLogLevel(LOG_WARNING);
        InitGame();
        BuildSandboxScene();
    }

    void TearDown() override {
        if (!IsWindowReady()) return;
        // The fighter goes with the scene; the camera must not keep pointing at it.
        cameraObject->followTarget = nullptr;
        ShutdownGame();
        CloseWindow();
    }

    void BuildSandboxScene() {
        auto scene = std::make_unique<Scene>(defaultData);
        scene->clearColor = kSkyColor;
        auto* label = scene->AddUIElement(
            "BossEnterLabel",
            std::make_unique<AnimatedLabel>(Vector2{640.0f, 200.0f}, "", gameplayResource.font, 40,
                                            WHITE, 1.0f, false, nullptr));
        label->visible = false;
        bullets = scene->AddGameObject(
            "BulletManager", std::make_unique<BulletManager>(gameplayResource.bulletTexture));
        fighter = scene->AddGameObject(
            "playerFighter", std::make_unique<Fighter>(gameplayResource, bullets, nullptr));
        fighter->layer = 4;
        ships = scene->AddGameObject(
            "BossEngage", std::make_unique<BossManager>(fighter, gameplayResource, label));
        scenes["CombatSandbox"] = std::move(scene);
        ChangeScene(FindScene("CombatSandbox"));

        cameraObject->followTarget = &fighter->transform.translation;
        cameraObject->targetZoom = kSandboxZoom;
        cameraObject->camera.zoom = kSandboxZoom;
    }

    // The fighter flies a left-hand circle, as if KEY_A were held, and keeps firing along
    // its heading. The ship sits near the circle's centre, about 900 units from the fighter
    // all the way round: on screen, and far enough for the marker to show.
    void EngageDamagedShip() {
        fighter->controllable = false;  // steered by the test, not the keyboard
        fighter->bank = 20.0f;          // the hard-bank picture, mirrored for a left turn
        fighter->SetDamageLevel(2);
        ships->SpawnTarget();
        ASSERT_NE(ships->target, nullptr);
        BossInstance& ship = *ships->target;
        const float turnRadius = fighter->speed / (fighter->turnRate * DEG2RAD);
        const Vector2 fighterAt{fighter->transform.translation.x, fighter->transform.translation.y};
        const Vector2 centre = Vector2Add(
            fighterAt, Vector2Scale(HeadingToForward(fighter->heading - 90.0f), turnRadius));
        // Held still at the centre: how far a drifting ship gets depends on how fast this
        // machine runs the frames, and the picture should frame it whatever the speed.
        ship.speed = 0.0f;
        ship.transform.translation = Vector3{centre.x, centre.y, 0.0f};
        // Below half health, so it smokes; the bullets are given no target, so the stray
        // shots of the circling fighter cannot finish it off before the picture is taken.
        ship.hitPoints = ship.maxHitPoints / 4;
    }

    void RunFrame(int frame) {
        fighter->heading -= fighter->turnRate * FrameFactor();
        if (frame % 3 == 0) {
            const Vector2 muzzle{fighter->transform.translation.x,
                                 fighter->transform.translation.y};
            bullets->Spawn(muzzle, HeadingToForward(fighter->heading), 100.0f + fighter->speed);
        }
        UpdateFrame();
        BeginDrawing();
        DrawFrame();
    }

    // Whole frames, presented, as the main loop runs them.
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame(frameNumber++);
            EndDrawing();
        }
    }

    // Runs on into the half second in which the blinking caption shows.
    void RunUntilCaptionShows() {
        while (std::fmod(GetTime(), 1.0) > 0.35 || std::fmod(GetTime(), 1.0) < 0.1) RunFrames(1);
    }

    // One more frame, kept as presented and saved beside the test.
    Image CaptureFrame(const char* fileName) {
        RunFrame(frameNumber++);
        Image shot = LoadImageFromScreen();
        EndDrawing();
        const std::string path = std::string(GetApplicationDirectory()) + fileName;
        EXPECT_TRUE(ExportImage(shot, path.c_str())) << path;
        return shot;
    }

    Color PixelAtWorld(const Image& shot, Vector2 world) const {
        const Vector2 screen = GetWorldToScreen2D(world, cameraObject->camera);
        return GetImageColor(shot, static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    // Where the marker sits: 600 units from the fighter toward the ship.
    Vector2 MarkerPosition() const {
        const Vector2 fighterAt{fighter->transform.translation.x, fighter->transform.translation.y};
        const Vector2 shipAt{ships->target->transform.translation.x,
                             ships->target->transform.translation.y};
        const Vector2 towardShip = Vector2Normalize(Vector2Subtract(shipAt, fighterAt));
        return Vector2Add(fighterAt, Vector2Scale(towardShip, 600.0f));
    }

    BulletManager* bullets = nullptr;
    Fighter* fighter = nullptr;
    BossManager* ships = nullptr;
    int frameNumber = 0;
};

// The sky through the retro shader; the marker's dark red and the ship's greys differ.
bool IsSky(Color c) {
    return c.r < 90 && c.g > 130 && c.b > 200;
}
bool IsMarkerRed(Color c) {
    return c.r > c.g + 30 && c.r > c.b + 15 && !IsSky(c);
}

TEST_F(CombatSandbox, AFighterCirclesADamagedTargetShipThenLeavesItBehind) {
    RunFrames(2);  // raylib's first frames carry the start-up time
    EngageDamagedShip();
    RunFrames(kSandboxFrames);
    RunUntilCaptionShows();
    Image near = CaptureFrame("combat_sandbox.png");
    ASSERT_NE(ships->target, nullptr);
    EXPECT_FALSE(ships->target->smoke->particles.empty());
    EXPECT_FALSE(fighter->smoke->particles.empty());
    EXPECT_EQ(fighter->trail.size(), 10u);
    const Vector2 shipAt{ships->target->transform.translation.x,
                         ships->target->transform.translation.y};
    EXPECT_FALSE(IsSky(PixelAtWorld(near, shipAt)));
    EXPECT_TRUE(IsMarkerRed(PixelAtWorld(near, MarkerPosition())));
    UnloadImage(near);

    // Far off the screen to the lower right: only the small marker shows the way.
    RunFrames(30);
    RunUntilCaptionShows();
    const Vector3 fighterAt = fighter->transform.translation;
    ships->target->transform.translation =
        Vector3{fighterAt.x + 3200.0f, fighterAt.y + 2400.0f, 0.0f};
    Image far = CaptureFrame("combat_sandbox_far.png");
    EXPECT_TRUE(IsMarkerRed(PixelAtWorld(far, MarkerPosition())));
    UnloadImage(far);
}

}  // namespace
