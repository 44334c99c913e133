// Target ships and their manager: the schedule that runs only with no ship present, AWACS
// and cruiser in turn, the spawn square, drift and smoke, the marker with its blinking
// caption, the announcement, and destruction with its explosion.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EntityTestSupport.hpp"
#include "entities/TargetShip.hpp"
#include "ui/AnimatedElements.hpp"

namespace {

constexpr Vector2 kFighterAt{100.0f, 200.0f};

class TargetShipTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        fake::state().randomValuesFor[{40, 50}] = {45};  // the first delay
        label = std::make_unique<AnimatedLabel>(Vector2{640.0f, 200.0f}, "", gameplayResource.font,
                                                40, WHITE, 1.0f, false, nullptr);
        label->visible = false;
        ships = std::make_unique<BossManager>(&player, gameplayResource, label.get());
    }

    // The four draws of a spawn, each from its own range: the x angle then the y angle,
    // the drift's x then its y.
    void SpawnWith(int angleX, int angleY, int driftX, int driftY) {
        ScriptSpawn(angleX, angleY, driftX, driftY);
        ships->SpawnTarget();
    }
    static void ScriptSpawn(int angleX, int angleY, int driftX, int driftY) {
        fake::state().randomValuesFor[{0, 360}] = {angleX, angleY};
        fake::state().randomValuesFor[{-100, 100}] = {driftX, driftY};
    }

    Vector2 ShipOffset() const {
        const Vector2 ship = PositionOf(*ships->target);
        return Vector2{ship.x - kFighterAt.x, ship.y - kFighterAt.y};
    }

    GameObject player{kFighterAt, Vector2{16.0f, 16.0f}};
    std::unique_ptr<AnimatedLabel> label;
    std::unique_ptr<BossManager> ships;
};

// The countdown runs only while engagements are enabled and no ship is here; it is drawn
// afresh at each spawn, so the next ship comes that long after the last one went down.
TEST_F(TargetShipTest, TheScheduleRunsOnlyWithNoShipPresent) {
    EXPECT_EQ(ships->spawnTimer, 45.0f);
    fake::state().frameTime = 0.5f;
    Tick(*ships, 200);
    EXPECT_EQ(ships->target, nullptr);
    EXPECT_EQ(ships->spawnTimer, 45.0f);

    ships->engagementsEnabled = true;
    Tick(*ships, 89);
    EXPECT_EQ(ships->target, nullptr);
    ScriptSpawn(0, 0, 100, 0);
    fake::state().randomValuesFor[{40, 50}] = {42};  // the next delay
    Tick(*ships, 1);
    ASSERT_NE(ships->target, nullptr);
    EXPECT_EQ(ships->spawnTimer, 42.0f);

    Tick(*ships, 200);  // frozen while the ship is here
    EXPECT_EQ(ships->spawnTimer, 42.0f);

    ships->DestroyTarget();
    Tick(*ships, 83);
    EXPECT_EQ(ships->target, nullptr);
    ScriptSpawn(0, 0, 100, 0);
    Tick(*ships, 1);
    ASSERT_NE(ships->target, nullptr);
    EXPECT_EQ(ships->target->maxHitPoints, 50);  // the cruiser comes second
}

// Every draw the manager makes asks for its own range: the first delay, then for a spawn
// the two angles, the drift's x and y, and the next delay.
TEST_F(TargetShipTest, EveryRandomDrawAsksForItsRange) {
    ships->engagementsEnabled = true;
    ships->spawnTimer = 0.01f;
    Tick(*ships, 1);
    ASSERT_NE(ships->target, nullptr);
    std::map<std::pair<int, int>, int> draws;
    for (const fake::RandomCall& call : fake::state().randomCalls) ++draws[{call.min, call.max}];
    EXPECT_EQ(draws,
              (std::map<std::pair<int, int>, int>{{{40, 50}, 2}, {{0, 360}, 2}, {{-100, 100}, 2}}));
}

TEST_F(TargetShipTest, AwacsAndCruiserComeInTurn) {
    const int expectedHitPoints[] = {40, 50, 40, 50};
    const std::string expectedPictures[] = {"resources/target_awacs.png",
                                            "resources/target_cruiser.png"};
    for (int i = 0; i < 4; ++i) {
        SpawnWith(0, 0, 100, 0);
        ASSERT_NE(ships->target, nullptr);
        EXPECT_EQ(ships->target->maxHitPoints, expectedHitPoints[i]);
        EXPECT_EQ(ships->target->hitPoints, expectedHitPoints[i]);
        EXPECT_EQ(ships->target->radius, 400.0f);
        EXPECT_EQ(fake::PathOf(ships->target->texture), expectedPictures[i % 2]);
        EXPECT_EQ(ships->target->owner, ships.get());
        ships->DestroyTarget();
    }
}

TEST_F(TargetShipTest, NoSecondShipWhileOneIsEngaged) {
    SpawnWith(0, 0, 100, 0);
    BossInstance* first = ships->target.get();
    fake::NextFrame();
    ships->SpawnTarget();
    EXPECT_EQ(ships->target.get(), first);
    EXPECT_TRUE(fake::state().audio.empty());
    EXPECT_EQ(ships->nextShipType, 1);
}

// x and y take separate angles, so ships appear anywhere in the square of ±13000 around
// the fighter, corners included, and even right on top of it.
TEST_F(TargetShipTest, SpawnPointComesFromTwoSeparateAngles) {
    struct Case {
        int angleX, angleY;
        Vector2 offset;
    };
    const Case cases[] = {{0, 90, {13000.0f, 13000.0f}},
                          {180, 270, {-13000.0f, -13000.0f}},
                          {90, 0, {0.0f, 0.0f}},
                          {360, 180, {13000.0f, 0.0f}},
                          {60, 30, {6500.0f, 6500.0f}}};
    for (const Case& c : cases) {
        SpawnWith(c.angleX, c.angleY, 100, 0);
        EXPECT_NEAR(ShipOffset().x, c.offset.x, 0.05f) << c.angleX << ", " << c.angleY;
        EXPECT_NEAR(ShipOffset().y, c.offset.y, 0.05f) << c.angleX << ", " << c.angleY;
        ships->target.reset();
    }
}

TEST_F(TargetShipTest, DriftDirectionIsNormalisedAndSetsTheDrawingAngle) {
    struct Case {
        int x, y;
        Vector2 direction;
        float rotation;
    };
    const Case cases[] = {{-100, 0, {-1.0f, 0.0f}, 270.0f},
                          {30, 40, {0.6f, 0.8f}, atan2f(0.8f, 0.6f) * RAD2DEG + 90.0f},
                          {0, -7, {0.0f, -1.0f}, 0.0f},
                          {0, 0, {0.0f, 0.0f}, 90.0f}};
    for (const Case& c : cases) {
        SpawnWith(0, 0, c.x, c.y);
        const BossInstance& ship = *ships->target;
        EXPECT_NEAR(ship.direction.x, c.direction.x, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(ship.direction.y, c.direction.y, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(ship.transform.rotation.z, c.rotation, 1e-4f) << c.x << ", " << c.y;
        EXPECT_EQ(ship.velocity.x, c.direction.x * 2.0f);
        ships->target.reset();
    }
}

TEST_F(TargetShipTest, ShipsDriftTheSameSecondAt30_60And144Fps) {
    for (int fps : kComparedFrameRates) {
        SpawnWith(90, 0, 30, 40);  // next to the fighter, where floats are fine-grained
        const Vector2 start = PositionOf(*ships->target);
        TickFor(*ships, 1.0f, fps);
        // 2 units per 1/60 s along (0.6, 0.8) for 60 sixtieths.
        EXPECT_NEAR(PositionOf(*ships->target).x - start.x, 72.0f, 1e-3f) << fps << " fps";
        EXPECT_NEAR(PositionOf(*ships->target).y - start.y, 96.0f, 1e-3f) << fps << " fps";
        ships->target.reset();
    }
}

TEST_F(TargetShipTest, AShipWithNoDriftStaysWhereItSpawned) {
    SpawnWith(0, 0, 0, 0);
    const Vector2 start = PositionOf(*ships->target);
    Tick(*ships, 30);
    EXPECT_EQ(PositionOf(*ships->target).x, start.x);
    EXPECT_EQ(PositionOf(*ships->target).y, start.y);
}

TEST_F(TargetShipTest, ShipsSmokeFromHalfHealthDown) {
    struct Case {
        int type, hitPoints;
        bool smoking;
    };
    const Case cases[] = {
        {0, 21, false}, {0, 20, true}, {0, 0, true}, {1, 26, false}, {1, 25, true}};
    for (const Case& c : cases) {
        BossInstance ship(Vector2{0.0f, 0.0f}, ships->shipTypes[c.type], Vector2{1.0f, 0.0f},
                          TargetHitSounds(), ships.get());
        ship.hitPoints = c.hitPoints;
        fake::NextFrame();
        ship.Update();
        EXPECT_EQ(ship.smoke->emitting, c.smoking) << c.type << " at " << c.hitPoints;
        ship.Draw();
        EXPECT_EQ(fake::DrawsOf("DrawCircleV").size(), c.smoking ? 1u : 0u);
    }
}

// The smoke lies on top of the ship's picture and moves with it.
TEST_F(TargetShipTest, AShipIsDrawnWithItsSmokeOnTop) {
    BossInstance ship(Vector2{300.0f, 400.0f}, ships->shipTypes[1], Vector2{1.0f, 0.0f},
                      TargetHitSounds(), ships.get());
    ship.hitPoints = 10;
    Tick(ship, 5);
    ship.Draw();
    const auto& draws = fake::state().draws;
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws.front().function, "DrawTexturePro");
    EXPECT_EQ(draws.front().texturePath, "resources/target_cruiser.png");
    EXPECT_EQ(draws.front().dest.x, PositionOf(ship).x);
    EXPECT_EQ(draws.front().dest.width, 1024.0f);
    EXPECT_EQ(draws.front().origin.x, 512.0f);
    EXPECT_FLOAT_EQ(draws.front().rotation, 90.0f);
    EXPECT_EQ(draws.back().function, "DrawCircleV");
    EXPECT_EQ(ship.smoke->transform.translation.x, ship.transform.translation.x);
}

// A triangle 600 units out from the fighter with a corner toward the ship, largest between
// 600 and 680 units and shrinking to a fifth of its base size far away.
TEST_F(TargetShipTest, TheMarkerPointsAtAFarShipAndShrinksWithDistance) {
    struct Case {
        Vector2 offset;
        bool drawn;
        Vector2 at;
        float size, rotation;
    };
    const Case cases[] = {
        {{0.0f, 600.0f}, false, {}, 0.0f, 0.0f},
        {{0.0f, 1000.0f}, true, {0.0f, 600.0f}, 120.0f, 90.0f},
        {{-700.0f, 0.0f}, true, {-600.0f, 0.0f}, 480.0f, 180.0f},
        {{650.0f, 0.0f}, true, {600.0f, 0.0f}, 600.0f, 0.0f},
        {{0.0f, -3000.0f}, true, {0.0f, -600.0f}, 24.0f, -90.0f},
        {{3000.0f, 4000.0f}, true, {360.0f, 480.0f}, 24.0f, atan2f(0.8f, 0.6f) * RAD2DEG},
    };
    SpawnWith(0, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship at " << c.offset.x << ", " << c.offset.y);
        ships->target->transform.translation.x = kFighterAt.x + c.offset.x;
        ships->target->transform.translation.y = kFighterAt.y + c.offset.y;
        fake::NextFrame();
        ships->Draw();
        const auto markers = fake::DrawsOf("DrawPoly");
        ASSERT_EQ(markers.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        EXPECT_EQ(markers[0].sides, 3);
        EXPECT_NEAR(markers[0].position.x, kFighterAt.x + c.at.x, 1e-3f);
        EXPECT_NEAR(markers[0].position.y, kFighterAt.y + c.at.y, 1e-3f);
        EXPECT_NEAR(markers[0].size, c.size, 1e-3f);
        // Angles a whole turn apart point the same way (atan2 may give -180 for 180).
        EXPECT_NEAR(std::remainder(markers[0].rotation - c.rotation, 360.0f), 0.0f, 1e-3f);
        EXPECT_EQ(markers[0].color.r, 117);
        EXPECT_EQ(markers[0].color.g, 62);
    }
}

// Half a second on, half a second off, 30 units below the marker.
TEST_F(TargetShipTest, TheTargetCaptionBlinks) {
    struct Case {
        double time;
        bool shown;
    };
    const Case cases[] = {{0.0, true},   {0.25, true}, {0.5, false},
                          {0.75, false}, {3.4, true},  {3.5, false}};
    SpawnWith(0, 0, 0, 0);
    ships->target->transform.translation = Vector3{kFighterAt.x, kFighterAt.y + 1000.0f, 0.0f};
    for (const Case& c : cases) {
        fake::NextFrame();
        ships->markerClock = c.time;
        ships->Draw();
        const auto captions = fake::DrawsOf("DrawTextEx");
        ASSERT_EQ(captions.size(), c.shown ? 1u : 0u) << "at " << c.time << " s";
        if (!c.shown) continue;
        EXPECT_EQ(captions[0].text, "TARGET");
        EXPECT_NEAR(captions[0].position.x, kFighterAt.x, 1e-3f);
        EXPECT_NEAR(captions[0].position.y, kFighterAt.y + 600.0f + 30.0f, 1e-3f);
        EXPECT_EQ(captions[0].size, 32.0f);
        EXPECT_EQ(captions[0].spacing, 1.0f);
        EXPECT_EQ(captions[0].color.b, 83);
        EXPECT_EQ(captions[0].texturePath, fake::PathOf(gameplayResource.font.texture));
    }
}

// 0.25 s frames add up exactly: the 32nd update after the spawn ends the 8 seconds.
TEST_F(TargetShipTest, TheAnnouncementShowsForEightSeconds) {
    label->elapsed = 0.7f;
    SpawnWith(0, 0, 0, 0);
    EXPECT_EQ(fake::AudioAssetsOf("PlaySound"), std::vector<std::string>{"resources/enter.ogg"});
    EXPECT_EQ(label->text, "INCOMING MISSION\nDESTROY MARKED TARGET");
    EXPECT_TRUE(label->visible);
    EXPECT_TRUE(label->playing);
    EXPECT_EQ(label->elapsed, 0.0f);
    EXPECT_EQ(ships->announcementTimer, 8.0f);

    fake::state().frameTime = 0.25f;
    Tick(*ships, 31);
    EXPECT_TRUE(label->visible);
    Tick(*ships, 1);
    EXPECT_FALSE(label->visible);
    EXPECT_EQ(ships->announcementTimer, 0.0f);
}

// The destroyed callable runs while the ship still exists; then the ship goes with a bang.
TEST_F(TargetShipTest, DestructionRunsTheCallableFirstThenExplodesAndDeletesTheShip) {
    SpawnWith(0, 0, 0, 0);
    const Vector2 wreck = PositionOf(*ships->target);
    std::vector<std::string> journal;
    ships->onTargetDestroyed = [&] {
        journal.push_back(ships->target ? "ship present" : "ship gone");
        journal.push_back(fake::AudioOf("PlaySound").empty() ? "silent" : "sound played");
    };
    fake::NextFrame();
    ships->DestroyTarget();
    EXPECT_EQ(journal, (std::vector<std::string>{"ship present", "silent"}));
    EXPECT_EQ(fake::AudioAssetsOf("PlaySound"),
              std::vector<std::string>{"resources/target_destroyed.ogg"});
    EXPECT_EQ(ships->target, nullptr);
    ASSERT_NE(ships->explosion, nullptr);
    EXPECT_EQ(ships->explosion->particles.size(), 8u);
    EXPECT_EQ(PositionOf(*ships->explosion).x, wreck.x);
    EXPECT_EQ(PositionOf(*ships->explosion).y, wreck.y);

    ships->DestroyTarget();  // nothing left to destroy
    EXPECT_EQ(journal.size(), 2u);

    // The burst lives one second and is then deleted.
    fake::state().frameTime = 0.25f;
    Tick(*ships, 3);
    ASSERT_NE(ships->explosion, nullptr);
    ships->Draw();
    EXPECT_EQ(fake::DrawsOf("DrawCircleV").size(), 8u);
    EXPECT_EQ(fake::DrawsOf("DrawCircleV")[0].size, 512.0f * 0.25f);
    Tick(*ships, 1);
    EXPECT_EQ(ships->explosion, nullptr);
}

TEST_F(TargetShipTest, TheSpawnedCallableGetsTheEngagedShip) {
    std::vector<BossInstance*> seen;
    ships->onTargetSpawned = [&](BossInstance* ship) {
        seen.push_back(ship);
        EXPECT_EQ(ship, ships->target.get());
    };
    SpawnWith(0, 0, 0, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], ships->target.get());
}

TEST_F(TargetShipTest, DeletingTheManagerRunsNoCallable) {
    int calls = 0;
    ships->onTargetSpawned = [&](BossInstance*) { ++calls; };
    SpawnWith(0, 0, 0, 0);
    ships->onTargetDestroyed = [&] { ++calls; };
    ships.reset();
    EXPECT_EQ(calls, 1);
}

}  // namespace
