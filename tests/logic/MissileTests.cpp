// Missiles and their manager: steering inside the 120-degree cone, the marker near the
// target, the launch warning and rhythm, launch points away from the fighter's nose, the
// proximity beep, and the three ways a missile ends, at any frame rate.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EntityTestSupport.hpp"
#include "FakeRaylib.hpp"
#include "assets/Assets.hpp"
#include "entities/Angles.hpp"
#include "entities/Fighter.hpp"
#include "entities/Missile.hpp"
#include "gameplay/GameplayScene.hpp"
#include "scene/CameraObject.hpp"

namespace {

constexpr const char* kAlert = "resources/alert.ogg";
constexpr const char* kLaunched = "resources/launched.ogg";
constexpr const char* kBeep = "resources/beep.ogg";
constexpr const char* kHit = "resources/hit.ogg";
constexpr const char* kBoomSmall = "resources/boom_small.ogg";

Vector2 PositionOf(const GameObject& object) {
    return Vector2{object.transform.translation.x, object.transform.translation.y};
}

float DegreesOf(Vector2 direction) {
    return atan2f(direction.y, direction.x) * RAD2DEG;
}

struct Score {
    int points;
    std::string text;
};

// A fighter standing still (its own Update is never run here), the shared camera and a
// manager wired to them as the gameplay scene wires it.
class MissileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        LoadAssets();
        StartAfresh();
    }

    void TearDown() override {
        manager.reset();
        fighter.reset();
        UnloadAssets();
    }

    // A new fighter and manager, with nothing heard, scored or hit yet: one case of a table.
    void StartAfresh() {
        manager.reset();
        fighter.reset();
        fake::state().frameTime = 1.0f / 60.0f;
        camera.shakeAmount = 0.0f;
        hits = 0;
        scores.clear();
        sounds.clear();
        frame = 0;
        fighter = std::make_unique<Fighter>(gameplayResource, nullptr, [this] { ++hits; });
        manager = std::make_unique<MissileManager>(fighter.get(), gameplayResource, &camera,
                                                   [this](int points, const std::string& text) {
                                                       scores.push_back({points, text});
                                                   });
    }

    // One manager update at the current frame time; remembers what it played and when.
    void Tick() {
        manager->Update();
        for (const std::string& asset : fake::AudioAssetsOf("PlaySound")) {
            sounds.push_back({frame, asset});
        }
        fake::NextFrame();
        ++frame;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }

    std::vector<int> FramesOf(const std::string& asset) const {
        std::vector<int> frames;
        for (const auto& [when, what] : sounds) {
            if (what == asset) frames.push_back(when);
        }
        return frames;
    }

    Vector2 FighterPosition() const { return PositionOf(*fighter); }

    // A missile `offset` away from the fighter, flying along `direction`.
    Missile& Place(Vector2 offset, Vector2 direction) {
        manager->SpawnMissile(Vector2Add(FighterPosition(), offset), direction);
        return *manager->missiles.back();
    }

    CameraObject camera;
    std::unique_ptr<Fighter> fighter;
    std::unique_ptr<MissileManager> manager;
    int hits = 0;
    std::vector<Score> scores;
    std::vector<std::pair<int, std::string>> sounds;  // (frame, asset)
    int frame = 0;
};

TEST_F(MissileTest, SteersAtMostItsTurnRateAndIgnoresTargetsOutsideTheCone) {
    struct Case {
        float targetDegrees;  // where the target lies, seen from the missile flying along +x
        int fps;
        float expectedTurn;
    };
    const Case cases[] = {
        {1.0f, 60, 1.0f},     // a small correction is made in full
        {30.0f, 60, 2.0f},    // clamped to 2 degrees per 1/60 s
        {-30.0f, 60, -2.0f},  // both ways
        {30.0f, 30, 4.0f},    // twice as much in a frame twice as long
        {119.0f, 60, 2.0f},   // still inside the 120-degree cone
        {-121.0f, 60, 0.0f},  // outside it: the missile flies straight on
        {180.0f, 60, 0.0f},
    };
    for (const Case& c : cases) {
        fake::state().frameTime = 1.0f / static_cast<float>(c.fps);
        GameObject target(PointFromAngle({0.0f, 0.0f}, 1000.0f, c.targetDegrees), {1.0f, 1.0f});
        Missile missile({0.0f, 0.0f}, {1.0f, 0.0f}, &target, Texture2D{}, 2.0f);
        missile.Update();
        const float k = 60.0f / static_cast<float>(c.fps);
        EXPECT_NEAR(DegreesOf(missile.direction), c.expectedTurn, 1e-3f) << c.targetDegrees;
        EXPECT_NEAR(missile.angle, c.expectedTurn + 90.0f, 1e-3f) << c.targetDegrees;
        const Vector2 expected = Vector2Scale(missile.direction, 48.0f * k);
        EXPECT_NEAR(missile.transform.translation.x, expected.x, 1e-3f) << c.targetDegrees;
        EXPECT_NEAR(missile.transform.translation.y, expected.y, 1e-3f) << c.targetDegrees;
    }
}

TEST_F(MissileTest, TheTrailKeepsTwentyPointsAndFadesTowardTheOldest) {
    Missile missile({0.0f, 0.0f}, {1.0f, 0.0f}, nullptr, gameplayResource.missileTexture, 2.0f);
    for (int i = 0; i < 30; ++i) missile.Update();
    ASSERT_EQ(missile.trail.size(), 20u);
    EXPECT_FLOAT_EQ(missile.trail.back().x, 30 * 48.0f);
    EXPECT_FLOAT_EQ(missile.trail.front().x, 11 * 48.0f);

    missile.Draw();
    const auto lines = fake::DrawsOf("DrawLineEx");
    ASSERT_EQ(lines.size(), 19u);  // the newest point is the missile: no joining segment
    EXPECT_EQ(lines.front().color.a, static_cast<unsigned char>(1.0f / 20.0f * 255.0f));
    EXPECT_EQ(lines.back().color.a, static_cast<unsigned char>(19.0f / 20.0f * 255.0f));
    EXPECT_EQ(lines.back().size, 4.0f);
    const auto sprite = fake::DrawsOf("DrawTexturePro");
    ASSERT_EQ(sprite.size(), 1u);
    EXPECT_EQ(sprite[0].texturePath, "resources/missile.png");
    EXPECT_EQ(sprite[0].dest.width, 64.0f);
    EXPECT_EQ(sprite[0].origin.x, 32.0f);
    EXPECT_FLOAT_EQ(sprite[0].rotation, 90.0f);  // flying along +x, drawn pointing right
}

// The marker sits 500 units from the target on the line to the missile, a corner pointing
// at the missile; it is 200 units while the missile is close and 8 from 3000 units out.
TEST_F(MissileTest, TheMarkerShrinksWithDistanceAndPointsAtTheMissile) {
    struct Case {
        Vector2 fromTarget;  // where the missile is, relative to the target
        bool marker;
        float radius;
    };
    const Case cases[] = {
        {{450.0f, 0.0f}, false, 0.0f},  // within 500: no marker
        {{500.0f, 0.0f}, false, 0.0f},     {{550.0f, 0.0f}, true, 200.0f},
        {{360.0f, 480.0f}, true, 200.0f},  // 600 units away
        {{0.0f, -1000.0f}, true, 40.0f},   {{-3000.0f, 0.0f}, true, 8.0f},
        {{-3000.0f, 4000.0f}, true, 8.0f},
    };
    const Vector2 targetAt{100.0f, 200.0f};
    GameObject target(targetAt, {1.0f, 1.0f});
    for (const Case& c : cases) {
        fake::state().draws.clear();
        const Vector2 offset = c.fromTarget;
        Missile missile(Vector2Add(targetAt, offset), {1.0f, 0.0f}, &target, Texture2D{}, 2.0f);
        missile.Draw();
        const auto polys = fake::DrawsOf("DrawPoly");
        ASSERT_EQ(polys.size(), c.marker ? 1u : 0u) << offset.x << ", " << offset.y;
        if (!c.marker) continue;
        const Vector2 towardMissile = Vector2Normalize(offset);
        const Vector2 centre = Vector2Add(targetAt, Vector2Scale(towardMissile, 500.0f));
        EXPECT_EQ(polys[0].sides, 3);
        EXPECT_NEAR(polys[0].size, c.radius, 1e-3f) << offset.x << ", " << offset.y;
        // raylib puts the first corner at the rotation measured from +x: on the missile.
        const Vector2 corner = PointFromAngle({0.0f, 0.0f}, 1.0f, polys[0].rotation);
        EXPECT_NEAR(corner.x, towardMissile.x, 1e-4f) << offset.x << ", " << offset.y;
        EXPECT_NEAR(corner.y, towardMissile.y, 1e-4f) << offset.x << ", " << offset.y;
        EXPECT_NEAR(polys[0].position.x, centre.x, 1e-2f);
        EXPECT_NEAR(polys[0].position.y, centre.y, 1e-2f);
        EXPECT_EQ(polys[0].color.r, 255);
        EXPECT_EQ(polys[0].color.b, 207);
    }
    // A missile without a target draws no marker.
    fake::state().draws.clear();
    Missile lost({5000.0f, 0.0f}, {1.0f, 0.0f}, nullptr, Texture2D{}, 2.0f);
    lost.Draw();
    EXPECT_TRUE(fake::DrawsOf("DrawPoly").empty());
}

TEST_F(MissileTest, TheWarningSoundsTwoSecondsBeforeTheLaunchOrAtOnceWhenLessRemains) {
    struct Case {
        float timer;
        int alertFrame;   // frame of the warning at 60 fps
        int launchFrame;  // frame of the launch
    };
    const Case cases[] = {
        {5.0f, 179, 299},  // 3 s in: 2 s before the launch at 5 s
        {1.0f, 0, 59},     // less than 2 s left: at once
    };
    for (const Case& c : cases) {
        StartAfresh();
        manager->spawningEnabled = true;
        manager->spawnTimer = c.timer;
        RunFrames(c.launchFrame + 3);
        const std::vector<int> alerts = FramesOf(kAlert);
        const std::vector<int> launches = FramesOf(kLaunched);
        ASSERT_EQ(alerts.size(), 1u) << c.timer;
        ASSERT_EQ(launches.size(), 1u) << c.timer;
        EXPECT_NEAR(alerts[0], c.alertFrame, 1) << c.timer;
        EXPECT_NEAR(launches[0], c.launchFrame, 1) << c.timer;
        EXPECT_EQ(manager->missiles.size() + hits, 1u);
    }
}

TEST_F(MissileTest, NothingLaunchesOrWarnsWhileSpawningIsDisabled) {
    manager->spawnTimer = 1.0f;
    RunFrames(300);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(manager->missiles.empty());
    EXPECT_FLOAT_EQ(manager->spawnTimer, 1.0f);
}

// The gameplay scene's own missile manager, retuned by the scene itself as it is when a
// target ship arrives or is destroyed.
class SceneMissileTest : public MissileTest {
protected:
    void SetUp() override {
        MissileTest::SetUp();
        scene = std::make_unique<GameplayScene>(defaultData, gameplayResource, &camera, nullptr);
        scene->OnSceneEnter(nullptr);
        manager.reset();
        sceneMissiles = scene->FindGameObject<MissileManager>("MissileManager");
        ASSERT_NE(sceneMissiles, nullptr);
    }
    void TearDown() override {
        scene.reset();
        MissileTest::TearDown();
    }

    // One update of the scene's missile manager; remembers what it played and when.
    void TickSceneMissiles(int frames) {
        for (int i = 0; i < frames; ++i) {
            sceneMissiles->Update();
            for (const std::string& asset : fake::AudioAssetsOf("PlaySound")) {
                sounds.push_back({frame, asset});
            }
            fake::NextFrame();
            ++frame;
        }
    }

    std::unique_ptr<GameplayScene> scene;
    MissileManager* sceneMissiles = nullptr;
};

// A warning, then a target ship arrives and the scene restarts the countdown: the launch
// that finally comes is announced two seconds ahead all the same.
TEST_F(SceneMissileTest, AWarningFollowedByARetuneAndThenALaunchIsAnnounced) {
    sceneMissiles->spawningEnabled = true;
    sceneMissiles->spawnTimer = 2.5f;
    TickSceneMissiles(60);
    ASSERT_EQ(FramesOf(kAlert).size(), 1u);
    ASSERT_TRUE(sceneMissiles->missiles.empty());

    const int retuneFrame = frame;
    fake::state().randomValuesFor[{1000, 1500}] = {1000};  // the new countdown: 10 s
    scene->SetMissileDifficulty({10.0f, 15.0f}, 2.5f);
    EXPECT_FLOAT_EQ(sceneMissiles->spawnTimer, 10.0f);
    TickSceneMissiles(601);

    const std::vector<int> launches = FramesOf(kLaunched);
    ASSERT_EQ(launches.size(), 1u);
    std::vector<int> alertsAfterRetune;
    for (int alert : FramesOf(kAlert)) {
        if (alert >= retuneFrame) alertsAfterRetune.push_back(alert);
    }
    ASSERT_EQ(alertsAfterRetune.size(), 1u);
    EXPECT_NEAR(launches[0] - alertsAfterRetune[0], 120, 1);  // two seconds ahead
    ASSERT_FALSE(sceneMissiles->missiles.empty());
    EXPECT_EQ(sceneMissiles->missiles.front()->turnRate, 2.5f);  // launched with the new agility
}

TEST_F(MissileTest, NeverMoreThanFiveFlyAndTheSixthLeavesOnceOneIsGone) {
    fighter->active = false;  // nothing can hit: the five stay in the air
    manager->spawningEnabled = true;
    manager->spawnTimer = 0.0f;
    manager->spawnInterval = {0.01f, 0.01f};
    for (int i = 0; i < 40; ++i) {
        Tick();
        EXPECT_LE(manager->missiles.size(), 5u);
    }
    std::vector<int> launches = FramesOf(kLaunched);
    ASSERT_EQ(launches.size(), 5u);
    for (size_t i = 1; i < launches.size(); ++i) EXPECT_LT(launches[i - 1], launches[i]);
    EXPECT_LT(manager->spawnTimer, -0.5f);  // the countdown ran on below zero

    manager->missiles.front()->age = manager->missiles.front()->lifetime;  // out of fuel now
    Tick();
    EXPECT_EQ(manager->missiles.size(), 4u);
    EXPECT_EQ(FramesOf(kLaunched).size(), 5u);
    Tick();  // the first update after one is gone
    EXPECT_EQ(manager->missiles.size(), 5u);
    EXPECT_EQ(FramesOf(kLaunched).size(), 6u);
}

TEST_F(MissileTest, ScriptedAnglesAheadOfTheNoseAreDrawnAgain) {
    // Heading 0 flies up the screen: 270 degrees from +x is dead ahead, 300 still within
    // 78 degrees of the nose, 0 (to the right) is accepted.
    fake::state().randomValues = {270, 300, 0};
    manager->LaunchMissile();
    EXPECT_TRUE(fake::state().randomValues.empty());
    ASSERT_EQ(manager->missiles.size(), 1u);
    const Missile& missile = *manager->missiles.back();
    EXPECT_NEAR(missile.transform.translation.x, FighterPosition().x + 4000.0f, 1e-2f);
    EXPECT_NEAR(missile.transform.translation.y, FighterPosition().y, 1e-2f);
    EXPECT_NEAR(missile.direction.x, -1.0f, 1e-5f);
    EXPECT_EQ(missile.target, fighter.get());
    EXPECT_EQ(missile.turnRate, manager->missileTurnRate);

    // Something that is not a fighter has no nose: the first draw is taken.
    GameObject beacon({0.0f, 0.0f}, {1.0f, 1.0f});
    manager->player = &beacon;
    fake::state().randomValues = {270};
    manager->LaunchMissile();
    EXPECT_NEAR(manager->missiles.back()->transform.translation.y, -4000.0f, 1e-2f);
}

TEST_F(MissileTest, LaunchPointsLieWellOffTheNoseWhicheverWayTheFighterFlies) {
    for (float heading : {0.0f, 45.0f, 90.0f, 180.0f, 250.0f, -30.0f}) {
        fighter->heading = heading;
        const Vector2 forward = HeadingToForward(heading);
        float mostAhead = -1.0f, mostBehind = 1.0f;
        for (int launch = 0; launch < 200; ++launch) {
            manager->LaunchMissile();
            const Missile& missile = *manager->missiles.back();
            const Vector2 fromFighter = Vector2Subtract(PositionOf(missile), FighterPosition());
            EXPECT_NEAR(Vector2Length(fromFighter), 4000.0f, 0.5f);
            const Vector2 toward = Vector2Normalize(fromFighter);
            EXPECT_NEAR(Vector2DotProduct(missile.direction, toward), -1.0f, 1e-4f);
            const float ahead = Vector2DotProduct(toward, forward);
            mostAhead = std::max(mostAhead, ahead);
            mostBehind = std::min(mostBehind, ahead);
            manager->missiles.clear();
        }
        EXPECT_LE(mostAhead, 0.2f + 1e-4f) << heading;
        EXPECT_LT(mostBehind, -0.95f) << heading;  // and they do come from behind
    }
}

TEST_F(MissileTest, TheBeepQuickensAsTheNearestMissileClosesIn) {
    struct Case {
        float nearest;
        float interval;
    };
    const Case cases[] = {
        {800.0f, 0.2f}, {1000.0f, 0.2f}, {1500.0f, 0.5f}, {2000.0f, 0.8f}, {3500.0f, 0.8f},
    };
    fighter->active = false;
    for (const Case& c : cases) {
        manager->missiles.clear();
        Place({c.nearest, 0.0f}, {1.0f, 0.0f});  // flying away: only the nearest counts
        Place({c.nearest + 500.0f, 0.0f}, {1.0f, 0.0f});
        manager->beepTimer = 0.0f;
        sounds.clear();
        Tick();
        EXPECT_EQ(FramesOf(kBeep).size(), 1u) << c.nearest;
        EXPECT_NEAR(manager->beepTimer, c.interval, 1e-4f) << c.nearest;
    }
    // The rhythm: at 1500 units a beep every 0.5 s, that is every 30 frames.
    manager->missiles.clear();
    Missile& hovering = Place({1500.0f, 0.0f}, {1.0f, 0.0f});
    hovering.speed = 0.0f;
    manager->beepTimer = 0.0f;
    sounds.clear();
    RunFrames(91);
    const std::vector<int> beeps = FramesOf(kBeep);
    ASSERT_EQ(beeps.size(), 4u);
    for (size_t i = 1; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i] - beeps[i - 1], 30, 1);
    // The timer is left as it is when the last missile goes and resumes with the next.
    const float remaining = manager->beepTimer;
    manager->missiles.clear();
    RunFrames(10);
    EXPECT_EQ(manager->beepTimer, remaining);
}

TEST_F(MissileTest, EachMissileEndsExactlyOneWayWithItsOwnSoundBurstAndScore) {
    struct Case {
        const char* name;
        Vector2 offset;  // from the fighter; every missile flies along -x at first
        bool chasesFighter;
        float age;
        const char* sound;  // nullptr: the missile flies on
        size_t bursts;
        size_t scores;
        int hits;
    };
    const Case cases[] = {
        {"hit", {60.0f, 0.0f}, true, 0.0f, kHit, 1, 0, 1},
        {"fuel out", {2000.0f, 0.0f}, false, 8.0f, kBoomSmall, 1, 1, 0},
        {"fuel out is judged before range", {9600.0f, 0.0f}, false, 8.0f, kBoomSmall, 1, 1, 0},
        {"out of range: heard, not shown", {9600.0f, 0.0f}, false, 0.0f, kBoomSmall, 0, 1, 0},
        {"inside range with fuel left", {9000.0f, 0.0f}, false, 7.9f, nullptr, 0, 0, 0},
        {"not chasing the fighter", {60.0f, 0.0f}, false, 0.0f, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        StartAfresh();
        Missile& missile = Place(c.offset, {-1.0f, 0.0f});
        missile.age = c.age;
        if (!c.chasesFighter) missile.target = nullptr;
        Tick();
        const bool ended = c.sound != nullptr;
        EXPECT_EQ(manager->missiles.size(), ended ? 0u : 1u) << c.name;
        EXPECT_EQ(manager->bursts.size(), c.bursts) << c.name;
        EXPECT_EQ(scores.size(), c.scores) << c.name;
        EXPECT_EQ(hits, c.hits) << c.name;
        std::vector<std::string> played;
        for (const auto& [when, what] : sounds) {
            if (what != kBeep) played.push_back(what);
        }
        EXPECT_EQ(played, ended ? std::vector<std::string>{c.sound} : std::vector<std::string>{})
            << c.name;
        for (const Score& score : scores) {
            EXPECT_EQ(score.points, 10) << c.name;
            EXPECT_EQ(score.text, "MISSILE DODGED +10") << c.name;
        }
        EXPECT_EQ(camera.shakeAmount, c.hits ? 80.0f : 0.0f) << c.name;
        if (!ended) {
            EXPECT_FLOAT_EQ(missile.age, c.age + 1.0f / 60.0f) << c.name;
        }
    }
}

TEST_F(MissileTest, AnInactiveFighterCannotBeHit) {
    fighter->active = false;
    Place({60.0f, 0.0f}, {-1.0f, 0.0f});
    RunFrames(3);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(manager->missiles.size(), 1u);
}

TEST_F(MissileTest, TwoMissilesReachingTheFighterInOneFrameBothHit) {
    Place({60.0f, 0.0f}, {-1.0f, 0.0f});
    Place({-60.0f, 0.0f}, {1.0f, 0.0f});
    Place({3000.0f, 0.0f}, {1.0f, 0.0f});  // a third, elsewhere, flies on
    Tick();
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(manager->missiles.size(), 1u);
    EXPECT_EQ(manager->bursts.size(), 2u);
    EXPECT_EQ(FramesOf(kHit).size(), 2u);
    EXPECT_EQ(camera.shakeAmount, 80.0f);
}

TEST_F(MissileTest, WithoutAFighterTheManagerDoesNothing) {
    manager->player = nullptr;
    manager->spawningEnabled = true;
    manager->spawnTimer = 0.0f;
    Missile& missile = Place({60.0f, 0.0f}, {-1.0f, 0.0f});
    const Vector2 before = PositionOf(missile);
    RunFrames(5);
    EXPECT_EQ(manager->missiles.size(), 1u);
    EXPECT_EQ(PositionOf(missile).x, before.x);
    EXPECT_EQ(manager->spawnTimer, 0.0f);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MissileTest, BurstsAreDrawnAfterTheMissilesAndGoWhenTheirParticlesDie) {
    Place({60.0f, 0.0f}, {-1.0f, 0.0f});
    Place({3000.0f, 0.0f}, {1.0f, 0.0f});
    Tick();
    ASSERT_EQ(manager->bursts.size(), 1u);
    const ParticleEmitter& burst = *manager->bursts.front();
    EXPECT_EQ(burst.particles.size(), 5u);
    EXPECT_FLOAT_EQ(burst.lifetime, 0.6f);
    EXPECT_FLOAT_EQ(burst.speed, 180.0f);
    const auto& particle = static_cast<const CircleParticle&>(*burst.particles.front());
    EXPECT_EQ(particle.radius, 128.0f);
    EXPECT_EQ(particle.color.g, 205);

    manager->Draw();
    const auto& draws = fake::state().draws;
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().function, "DrawCircleV");  // the burst covers the missiles
    RunFrames(37);                                    // 0.6 s and a frame
    EXPECT_TRUE(manager->bursts.empty());
}

// The flight of one second is the same at 30, 60 and 144 frames per second: exactly so in
// a straight line, and in a turn to within the steps the turn is taken in (the heading is
// exact; the path of a 30-fps turn cuts its corners by about 40 units in 2400).
TEST_F(MissileTest, OneSecondOfFlightIsTheSameAtAnyFrameRate) {
    GameObject target({0.0f, 3000.0f}, {1.0f, 1.0f});
    struct Flight {
        Vector2 straight, turning, turningDirection;
    };
    auto fly = [&](int fps) {
        fake::state().frameTime = 1.0f / static_cast<float>(fps);
        Missile straight({0.0f, 0.0f}, {0.6f, 0.8f}, nullptr, Texture2D{}, 2.0f);
        Missile turning({0.0f, 0.0f}, {1.0f, 0.0f}, &target, Texture2D{}, 2.0f);
        for (int i = 0; i < fps; ++i) {
            straight.Update();
            turning.Update();
        }
        return Flight{PositionOf(straight), PositionOf(turning), turning.direction};
    };
    const Flight reference = fly(60);
    EXPECT_NEAR(reference.straight.x, 0.6f * 2880.0f, 0.05f);
    EXPECT_NEAR(reference.straight.y, 0.8f * 2880.0f, 0.05f);
    for (int fps : {30, 144}) {
        const Flight flight = fly(fps);
        EXPECT_NEAR(flight.straight.x, reference.straight.x, 0.05f) << fps;
        EXPECT_NEAR(flight.straight.y, reference.straight.y, 0.05f) << fps;
        EXPECT_NEAR(DegreesOf(flight.turningDirection), DegreesOf(reference.turningDirection),
                    0.01f)
            << fps;
        EXPECT_LT(Vector2Distance(flight.turning, reference.turning), 50.0f) << fps;
    }
}

// Straight-flying missiles (no turn) passing a fighter that flies straight up at full
// speed, at a chosen closest approach. The hit circle is 40 units; per sixtieth of a second
// the two close by 88 units head-on, 62 crossing and 8 in a tail chase.
struct Pass {
    const char* name;
    Vector2 missileDirection;
};

constexpr Pass kPasses[] = {
    {"head-on", {0.0f, 1.0f}},
    {"crossing", {-1.0f, 0.0f}},
    {"tail chase", {0.0f, -1.0f}},
};
constexpr Vector2 kFighterVelocity{0.0f, -40.0f};  // per sixtieth of a second
constexpr float kMissileSpeed = 48.0f;
// The closest approach comes just after an even sixtieth, or just after an odd one, which a
// 30 fps frame steps over.
constexpr float kSixtiethsBeforeClosest[] = {20.3f, 21.3f};
constexpr int kSixtiethsOfFlight = 43;

// Where the missile starts relative to the fighter so that, both flying straight, the
// closest approach is `missDistance`, reached `sixtiethsBefore` sixtieths of a second in.
Vector2 StartOffset(Vector2 missileDirection, float missDistance, float sixtiethsBefore) {
    const Vector2 relative =
        Vector2Subtract(Vector2Scale(missileDirection, kMissileSpeed), kFighterVelocity);
    const Vector2 across = Vector2Normalize(Vector2{-relative.y, relative.x});
    return Vector2Subtract(Vector2Scale(across, missDistance),
                           Vector2Scale(relative, sixtiethsBefore));
}

// The plain test a 60 fps game makes: after each sixtieth, are the two within 40 units?
bool HitsWhenJudgedEverySixtieth(Vector2 missileDirection, float missDistance,
                                 float sixtiethsBefore) {
    const Vector2 relative =
        Vector2Subtract(Vector2Scale(missileDirection, kMissileSpeed), kFighterVelocity);
    const Vector2 start = StartOffset(missileDirection, missDistance, sixtiethsBefore);
    for (int n = 1; n <= kSixtiethsOfFlight; ++n) {
        if (Vector2Length(Vector2Add(start, Vector2Scale(relative, static_cast<float>(n)))) <=
            40.0f) {
            return true;
        }
    }
    return false;
}

// At 60 fps a missile hits exactly when it ends a frame within 40 units of the fighter, so
// a fast head-on pass can slip by; at 30 fps, where each update covers twice the distance,
// exactly the same passes hit: none slips through, none is caught from wider; 144 fps
// judges finer but by the same circle.
TEST_F(MissileTest, AMissileHitsTheSamePassesAtAnyFrameRate) {
    std::vector<float> missDistances;
    for (float d = 0.0f; d <= 60.0f; d += 2.5f) missDistances.push_back(d);
    for (const Pass& pass : kPasses) {
        for (float sixtiethsBefore : kSixtiethsBeforeClosest) {
            std::map<int, std::string> rows;
            int expectedHits = 0;
            for (int fps : kComparedFrameRates) {
                for (float missDistance : missDistances) {
                    StartAfresh();
                    manager->missileTurnRate = 0.0f;
                    fake::state().frameTime = 1.0f / static_cast<float>(fps);
                    Place(StartOffset(pass.missileDirection, missDistance, sixtiethsBefore),
                          pass.missileDirection);
                    const int frames = kSixtiethsOfFlight * fps / 60;
                    for (int i = 0; i < frames && hits == 0; ++i) {
                        fighter->Update();
                        Tick();
                    }
                    const bool expected = HitsWhenJudgedEverySixtieth(
                        pass.missileDirection, missDistance, sixtiethsBefore);
                    rows[fps] += hits > 0 ? 'X' : '.';
                    const std::string where = std::string(pass.name) + " closest after " +
                                              std::to_string(sixtiethsBefore) + " sixtieths at " +
                                              std::to_string(fps) + " fps, passing " +
                                              std::to_string(missDistance) + " away";
                    if (fps == 60) expectedHits += expected ? 1 : 0;
                    if (fps <= 60) {
                        // Every sixtieth of a straight pass is judged: the same passes hit.
                        EXPECT_EQ(hits > 0, expected) << where;
                    } else if (expected) {
                        EXPECT_EQ(hits, 1) << where << ": passed through";
                    } else if (missDistance > 50.0f) {
                        EXPECT_EQ(hits, 0) << where << ": caught from too far";
                    }
                }
            }
            EXPECT_GT(expectedHits, 0) << pass.name;
            EXPECT_LT(expectedHits, static_cast<int>(missDistances.size())) << pass.name;
            std::cout << pass.name << " (" << sixtiethsBefore << "): 30 " << rows[30] << "  60 "
                      << rows[60] << "  144 " << rows[144] << "\n";
        }
    }
}

// Launch timers, launch angles and explosion particles each ask for their own range.
TEST_F(MissileTest, EveryRandomDrawAsksForItsOwnRange) {
    fake::state().randomCalls.clear();
    manager = std::make_unique<MissileManager>(fighter.get(), gameplayResource, &camera,
                                               MissileManager::ScoreCallable{});
    manager->spawningEnabled = true;
    manager->spawnInterval = {3.5f, 7.0f};
    manager->spawnTimer = 0.0f;
    RunFrames(100);  // one launch, and its missile reaches the fighter
    ASSERT_EQ(hits, 1);

    int startTimers = 0, relaunchTimers = 0, angles = 0;
    for (const fake::RandomCall& call : fake::state().randomCalls) {
        if (call.min == 300 && call.max == 700) {
            ++startTimers;
        } else if (call.min == 350 && call.max == 700) {
            ++relaunchTimers;
        } else if (call.min == 0 && call.max == 360) {
            ++angles;
        } else {
            ADD_FAILURE() << "GetRandomValue(" << call.min << ", " << call.max << ")";
        }
    }
    EXPECT_EQ(startTimers, 1);
    EXPECT_EQ(relaunchTimers, 1);
    EXPECT_GE(angles, 1 + 10);  // the launch point, then two per particle of the burst
}

}  // namespace

namespace {

// Seen from the middle of the screen at the normal zoom (half a world unit a pixel): the
// pan a missile this far to the side of the fighter is heard at.
float ExpectedPan(float worldUnitsAcross) {
    return std::clamp(worldUnitsAcross * 0.5f / 640.0f, -1.0f, 1.0f) * 0.8f;
}

// The pans set on the voices of one sound this frame, and whether each voice was then played.
struct PannedPlay {
    float pan;
    const void* voice;
};
std::vector<PannedPlay> PannedPlays(const std::string& asset) {
    std::vector<PannedPlay> plays;
    const auto& audio = fake::state().audio;
    for (size_t i = 0; i < audio.size(); ++i) {
        if (audio[i].function != "SetSoundPan" || audio[i].asset != asset) continue;
        const bool playedNext = i + 1 < audio.size() && audio[i + 1].function == "PlaySound" &&
                                audio[i + 1].voice == audio[i].voice;
        EXPECT_TRUE(playedNext) << asset << ": a pan set without the sound played on that voice";
        plays.push_back({audio[i].value, audio[i].voice});
    }
    return plays;
}

// A missile is heard from its side of the screen: the beep of the nearest one and a
// missile's explosion lean toward it, fully only from half a screen away and never into
// one ear alone.
TEST_F(MissileTest, MissilesAreHeardFromTheirSideOfTheScreen) {
    const float cases[] = {-5000.0f, -1280.0f, -640.0f, -100.0f, 0.0f, 320.0f, 1000.0f, 2600.0f};
    for (float across : cases) {
        SCOPED_TRACE(testing::Message() << across << " units across");
        StartAfresh();
        fighter->active = false;
        camera.camera.target = FighterPosition();
        Missile& missile = Place({across, -1500.0f}, {0.0f, -1.0f});
        missile.speed = 0.0f;  // it goes off where it was placed
        manager->beepTimer = 0.0f;
        manager->Update();
        auto beeps = PannedPlays(kBeep);
        ASSERT_EQ(beeps.size(), 1u);
        EXPECT_NEAR(beeps[0].pan, ExpectedPan(across), 1e-4f);
        fake::NextFrame();

        missile.age = missile.lifetime;
        manager->Update();
        const auto booms = PannedPlays(kBoomSmall);
        ASSERT_EQ(booms.size(), 1u);
        EXPECT_NEAR(booms[0].pan, ExpectedPan(across), 1e-4f);
        fake::NextFrame();
    }
}

// Two missiles going off on either side in one frame each keep their own voice and side;
// launches too take a voice each, panned toward where the missile appears.
TEST_F(MissileTest, EachMissileSoundsOnItsOwnVoice) {
    fighter->active = false;
    camera.camera.target = FighterPosition();
    Place({-900.0f, 0.0f}, {0.0f, 1.0f}).age = 8.0f;
    Place({900.0f, 0.0f}, {0.0f, 1.0f}).age = 8.0f;
    manager->Update();
    const auto booms = PannedPlays(kBoomSmall);
    ASSERT_EQ(booms.size(), 2u);
    EXPECT_NE(booms[0].voice, booms[1].voice);
    EXPECT_LT(booms[0].pan, -0.5f);
    EXPECT_GT(booms[1].pan, 0.5f);
    fake::NextFrame();

    manager->spawningEnabled = true;
    std::vector<const void*> voices;
    for (int launch = 0; launch < kMissileVoices; ++launch) {
        manager->spawnTimer = 0.0f;
        manager->Update();
        const auto launches = PannedPlays(kLaunched);
        ASSERT_EQ(launches.size(), 1u);
        // Heard where it appears; it has made its first step since.
        const float at = PositionOf(*manager->missiles.back()).x - FighterPosition().x;
        EXPECT_NEAR(launches[0].pan, ExpectedPan(at), 0.02f);
        voices.push_back(launches[0].voice);
        fake::NextFrame();
    }
    std::sort(voices.begin(), voices.end());
    EXPECT_EQ(std::unique(voices.begin(), voices.end()), voices.end())
        << "five missiles in flight, five voices";
}

}  // namespace
