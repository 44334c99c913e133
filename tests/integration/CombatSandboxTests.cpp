// A sandbox of the combat entities on the real raylib, in a real window under Xvfb, with
// the real pictures: a circling fighter with its contrail, smoke and gun, a damaged target
// ship with its marker and announcement, two homing missiles (one close behind the
// fighter, one off the screen and shown by its marker) and a burning flare. The frames are
// saved beside the test (combat_sandbox_missiles.png, combat_sandbox.png,
// combat_sandbox_far.png, each with a cloudless _clear twin) for a person to look at.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "effects/Clouds.hpp"
#include "entities/Angles.hpp"
#include "entities/Bullet.hpp"
#include "entities/Fighter.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "scene/Frame.hpp"
#include "scene/SceneRegistry.hpp"
#include "ui/AnimatedElements.hpp"

namespace {

constexpr int kSandboxFrames = 180;  // three seconds at 60 frames per second
constexpr float kSandboxZoom = 0.25f;
constexpr float kCloseUpZoom = 0.5f;         // the view of a run with no target ship about
constexpr float kMissileFlightTime = 0.25f;  // seconds from the launches to the close-up
constexpr float kCloseUpLatest = 0.45f;      // flare age beyond which the framing is lost
constexpr int kCloseUpAttempts = 3;
constexpr float kNoseDistance = 26.0f;  // from a missile's centre to its nose cone
constexpr int kFrameLimit = 2000;       // a loop waiting on the scene gives up here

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
        missiles = scene->AddGameObject(
            "MissileManager", std::make_unique<MissileManager>(fighter, gameplayResource,
                                                               cameraObject.get(), nullptr));
        // No decoy callables: the missiles stay on the fighter, so the flare and both
        // missiles can be framed together.
        TextureImage* icon =
            scene->AddUIElement("FlareCoolDownUI", CreateFlareCooldownIcon(gameplayResource));
        Label* cooldownLabel = scene->AddUIElement("FlareCoolDownLabel",
                                                   CreateFlareCooldownLabel(gameplayResource.font));
        flares = scene->AddGameObject(
            "FlareManager", std::make_unique<FlareManager>(fighter, gameplayResource, icon,
                                                           cooldownLabel, nullptr, nullptr));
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

    // Runs on until the circling fighter flies to the left of the screen, so the launches
    // below always meet the same picture: the ship below the fighter, the flare drifting
    // up behind it.
    void RunUntilFighterFacesLeft() {
        for (int i = 0; i < kFrameLimit && HeadingToForward(fighter->heading).x > -0.99f; ++i)
            RunFrames(1);
        ASSERT_LE(HeadingToForward(fighter->heading).x, -0.99f) << "the fighter stopped turning";
    }

    // The flare is dropped as the fighter drops it (at its position, drifting up the screen
    // at half its speed, without the jitter). One missile follows the fighter 600 units
    // behind; the other comes down at it from 1500 units above, off the screen.
    void LaunchMissilesAndFlare() {
        const Vector2 fighterAt = FighterPosition();
        flares->Launch(fighterAt, Vector2Scale(fighter->localVelocity, 0.5f));
        ASSERT_NE(flares->flare, nullptr);
        const Vector2 forward = HeadingToForward(fighter->heading);
        missiles->SpawnMissile(Vector2Add(fighterAt, Vector2Scale(forward, -600.0f)), forward);
        missiles->SpawnMissile(Vector2Add(fighterAt, Vector2{0.0f, -1500.0f}), Vector2{0.0f, 1.0f});
        ASSERT_EQ(missiles->missiles.size(), 2u);
        nearMissile = missiles->missiles.front().get();
        farMissile = missiles->missiles.back().get();
    }

    // Seconds of game time, not frames: every speed is scaled by the frame time, so the
    // missiles and the flare get about as far on a slow machine as on a fast one.
    void RunFor(double seconds) {
        const double start = GetTime();
        while (GetTime() - start < seconds) RunFrames(1);
    }

    // Launches as the fighter flies left and takes the picture a quarter of a second
    // later, at the close-up zoom (left set for the checks). A hiccup of the machine, one
    // frame of half a second, carries everything far out of that framing; the launch is
    // then made again on a later turn of the circle.
    void CaptureCloseUp(Image* shot) {
        for (int attempt = 1;; ++attempt) {
            RunUntilFighterFacesLeft();
            LaunchMissilesAndFlare();
            if (HasFatalFailure()) return;
            RunFor(kMissileFlightTime);
            SetZoom(kCloseUpZoom);
            *shot = CaptureFrame("combat_sandbox_missiles");
            const bool framed = flares->flare && flares->flare->age < kCloseUpLatest;
            if (framed || attempt == kCloseUpAttempts) return;
            UnloadImage(*shot);
            SetZoom(kSandboxZoom);
            missiles->missiles.clear();
            flares->cooldown = 0.0f;  // the flare of the next try replaces this one
        }
    }

    void SetZoom(float zoom) {
        cameraObject->targetZoom = zoom;
        cameraObject->camera.zoom = zoom;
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

    // One more frame, saved beside the test as presented (`name`.png). The clouds are
    // scattered at random and drift over the planes and missiles, so the checks get the same
    // frame drawn again without them, with nothing updated in between (`name`_clear.png).
    Image CaptureFrame(const std::string& name) {
        RunFrame(frameNumber++);
        Image shown = LoadImageFromScreen();
        EndDrawing();
        SaveBesideTest(shown, name + ".png");
        UnloadImage(shown);

        std::vector<std::unique_ptr<GeneratedClouds>> clouds = std::move(cloudGenerator->clouds);
        cloudGenerator->clouds.clear();
        BeginDrawing();
        DrawFrame();
        Image clear = LoadImageFromScreen();
        EndDrawing();
        cloudGenerator->clouds = std::move(clouds);
        SaveBesideTest(clear, name + "_clear.png");
        return clear;
    }

    static void SaveBesideTest(const Image& shot, const std::string& fileName) {
        const std::string path = std::string(GetApplicationDirectory()) + fileName;
        EXPECT_TRUE(ExportImage(shot, path.c_str())) << path;
    }

    Color PixelAtWorld(const Image& shot, Vector2 world) const {
        const Vector2 screen = GetWorldToScreen2D(world, cameraObject->camera);
        return GetImageColor(shot, static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    // How many pixels of the square of half-width `halfWidth` pixels around a world point
    // pass `test`; the parts of the square off the picture count for nothing.
    template <class Test>
    int CountAroundWorld(const Image& shot, Vector2 world, int halfWidth, Test test) const {
        const Vector2 screen = GetWorldToScreen2D(world, cameraObject->camera);
        const int cx = static_cast<int>(screen.x);
        const int cy = static_cast<int>(screen.y);
        int count = 0;
        for (int y = std::max(cy - halfWidth, 0); y <= std::min(cy + halfWidth, shot.height - 1);
             ++y) {
            for (int x = std::max(cx - halfWidth, 0); x <= std::min(cx + halfWidth, shot.width - 1);
                 ++x) {
                if (test(GetImageColor(shot, x, y))) ++count;
            }
        }
        return count;
    }

    bool IsOnScreen(Vector2 world, float margin) const {
        const Vector2 screen = GetWorldToScreen2D(world, cameraObject->camera);
        return screen.x >= -margin && screen.x <= kScreenSize.x + margin && screen.y >= -margin &&
               screen.y <= kScreenSize.y + margin;
    }

    Vector2 FighterPosition() const {
        return Vector2{fighter->transform.translation.x, fighter->transform.translation.y};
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
    MissileManager* missiles = nullptr;
    FlareManager* flares = nullptr;
    Missile* nearMissile = nullptr;  // owned by `missiles`; read only while it flies
    Missile* farMissile = nullptr;   // owned by `missiles`; read only while it flies
    int frameNumber = 0;
};

// The sky through the retro shader; the marker's dark red and the ship's greys differ.
bool IsSky(Color c) {
    return c.r < 90 && c.g > 130 && c.b > 200;
}
bool IsMarkerRed(Color c) {
    return c.r > c.g + 30 && c.r > c.b + 15 && !IsSky(c);
}
// The missile's dark outline; sky, clouds and the orange smoke are all far lighter.
bool IsMissileOutline(Color c) {
    return c.r < 70 && c.g < 70 && c.b < 100;
}
// The missile's red nose cone; its flame and smoke are orange, far greener, and the
// flame's faint red tip is washed out by the sky.
bool IsNoseRed(Color c) {
    return c.r > 120 && c.g < 75 && c.b > c.g && c.b < 120;
}
// The missile's smoke, over the sky or a cloud: red well above green and blue.
bool IsTrailOrange(Color c) {
    return c.r > 120 && c.r > c.g + 20 && c.r > c.b + 20;
}
// The missile marker's cream: red and green alike and high, blue clearly lower. The sky and
// the clouds are bluer, the flare's flash and the missile smoke far less green.
bool IsMarkerCream(Color c) {
    return c.r > 190 && c.g > 180 && std::abs(c.r - c.g) < 25 && c.r > c.b + 25;
}
// The flare's warm ring over the sky: red brighter than the sky's and above its blue.
bool IsFlareGlow(Color c) {
    return c.r > 150 && c.r > c.b + 15;
}
// The flare's core, nearly white.
bool IsFlareCore(Color c) {
    return c.r > 200 && c.g > 200 && c.b > 190;
}

Vector2 PositionOf(const GameObject& object) {
    return Vector2{object.transform.translation.x, object.transform.translation.y};
}

// The point `distance` world units back from the missile along its smoke trail.
Vector2 TrailPointBehind(const Missile& missile, float distance) {
    Vector2 ahead = PositionOf(missile);
    for (auto it = missile.trail.rbegin(); it != missile.trail.rend(); ++it) {
        const float step = Vector2Distance(ahead, *it);
        if (step >= distance) return Vector2MoveTowards(ahead, *it, distance);
        distance -= step;
        ahead = *it;
    }
    return ahead;
}

// The marker's circumradius in world units, as the missile sizes it for its distance.
float MarkerRadius(float distance) {
    return std::clamp(500.0f / (distance - 500.0f), 0.2f, 5.0f) * 40.0f;
}

TEST_F(CombatSandbox, MissilesAndAFlareAroundAFighterCirclingADamagedTargetShip) {
    RunFrames(2);  // raylib's first frames carry the start-up time
    EngageDamagedShip();
    RunFrames(kSandboxFrames);

    // Close up, at the zoom of a run with no ship about: the flare and two missiles a
    // quarter of a second after their launch.
    Image close{};
    CaptureCloseUp(&close);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(missiles->missiles.size(), 2u) << "a missile ended before the picture";
    ASSERT_NE(flares->flare, nullptr);
    const Vector2 fighterClose = FighterPosition();
    const Vector2 nearAt = PositionOf(*nearMissile);
    const Vector2 farAt = PositionOf(*farMissile);
    EXPECT_TRUE(IsOnScreen(nearAt, -40.0f));
    EXPECT_FALSE(IsOnScreen(farAt, 40.0f));
    // The missile picture, its red nose toward the fighter and its tail toward the smoke.
    const Vector2 noseOffset = Vector2Scale(nearMissile->direction, kNoseDistance);
    EXPECT_GT(CountAroundWorld(close, nearAt, 8, IsMissileOutline), 0);
    EXPECT_GT(CountAroundWorld(close, Vector2Add(nearAt, noseOffset), 2, IsNoseRed), 0);
    EXPECT_EQ(CountAroundWorld(close, Vector2Subtract(nearAt, noseOffset), 2, IsNoseRed), 0);
    EXPECT_GT(CountAroundWorld(close, TrailPointBehind(*nearMissile, 60.0f), 3, IsTrailOrange), 0);

    // The off-screen missile's marker: 500 units from the fighter toward it, its tip
    // toward the missile and its flat side away.
    const float farDistance = Vector2Distance(fighterClose, farAt);
    const Vector2 towardFar = Vector2Normalize(Vector2Subtract(farAt, fighterClose));
    const float radius = MarkerRadius(farDistance);
    const Vector2 markerAt = Vector2Add(fighterClose, Vector2Scale(towardFar, 500.0f));
    EXPECT_GT(CountAroundWorld(close, markerAt, 2, IsMarkerCream), 0);
    EXPECT_GT(CountAroundWorld(close, Vector2Add(markerAt, Vector2Scale(towardFar, 0.8f * radius)),
                               2, IsMarkerCream),
              0);
    EXPECT_EQ(
        CountAroundWorld(close, Vector2Subtract(markerAt, Vector2Scale(towardFar, 0.8f * radius)),
                         2, IsMarkerCream),
        0);

    // The flare: its white-hot core, and its orange ring around it (the launch flash is
    // the same orange, but has no white core).
    const Flare& flare = *flares->flare;
    const int flareHalfWidth =
        static_cast<int>(64.0f * flare.scale * 0.5f * cameraObject->camera.zoom) + 1;
    EXPECT_GT(CountAroundWorld(close, PositionOf(flare), 2, IsFlareCore), 0);
    EXPECT_GT(CountAroundWorld(close, PositionOf(flare), flareHalfWidth, IsFlareGlow), 4);
    UnloadImage(close);
    SetZoom(kSandboxZoom);
    RunUntilCaptionShows();
    Image near = CaptureFrame("combat_sandbox");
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
    Image far = CaptureFrame("combat_sandbox_far");
    EXPECT_TRUE(IsMarkerRed(PixelAtWorld(far, MarkerPosition())));
    UnloadImage(far);
}

}  // namespace
