// Bullets and their manager: straight flight and expiry, the circle hit test after the
// move and before expiry, hit sounds, hit points that stop at zero, and a ship destroyed
// once however many bullets reach it in one update.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EntityTestSupport.hpp"
#include "entities/Bullet.hpp"
#include "entities/TargetShip.hpp"

namespace {

class BulletTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        ships = std::make_unique<BossManager>(&player, gameplayResource, nullptr);
        bullets = std::make_unique<BulletManager>(gameplayResource.bulletTexture);
    }

    // An AWACS standing still at `position`, engaged by the bullets with no hit callable.
    BossInstance& EngageShipAt(Vector2 position, int hitPoints) {
        ships->target = std::make_unique<BossInstance>(
            position, ships->shipTypes[0], Vector2{0.0f, 0.0f}, TargetHitSounds(), ships.get());
        ships->target->hitPoints = hitPoints;
        bullets->SetTarget(ships->target.get(), nullptr);
        return *ships->target;
    }

    // Bullets that stay where they are fired, so they are inside the ship's circle now.
    void FireStandingBullets(Vector2 at, int count) {
        for (int i = 0; i < count; ++i) bullets->Spawn(at, Vector2{1.0f, 0.0f}, 0.0f);
    }

    static int HitSoundsPlayed() {
        int played = 0;
        for (const std::string& sound : fake::AudioAssetsOf("PlaySound")) {
            if (sound.rfind("resources/target_hit", 0) == 0) ++played;
        }
        return played;
    }

    static int DestructionSoundsPlayed() {
        int played = 0;
        for (const std::string& sound : fake::AudioAssetsOf("PlaySound")) {
            if (sound == "resources/target_destroyed.ogg") ++played;
        }
        return played;
    }

    GameObject player{Vector2{0.0f, 0.0f}, Vector2{16.0f, 16.0f}};
    std::unique_ptr<BossManager> ships;
    std::unique_ptr<BulletManager> bullets;
};

// 0.125 s frames add up exactly: the fourth update brings the age to 0.5.
TEST_F(BulletTest, WithNoTargetBulletsFlyStraightAndExpireAfterHalfASecond) {
    fake::state().frameTime = 0.125f;
    bullets->Spawn(Vector2{0.0f, 0.0f}, Vector2{0.6f, 0.8f}, 100.0f);
    bullets->Update();
    ASSERT_EQ(bullets->bullets.size(), 1u);
    // 100 units per 1/60 s for 7.5 sixtieths.
    EXPECT_FLOAT_EQ(PositionOf(*bullets->bullets.front()).x, 450.0f);
    EXPECT_FLOAT_EQ(PositionOf(*bullets->bullets.front()).y, 600.0f);
    bullets->Update();
    bullets->Update();
    EXPECT_EQ(bullets->bullets.size(), 1u);
    bullets->Update();
    EXPECT_TRUE(bullets->bullets.empty());
    EXPECT_TRUE(fake::state().audio.empty());
}

TEST_F(BulletTest, BulletsLeaveTheListInTheOrderTheyWereFired) {
    fake::state().frameTime = 0.125f;
    bullets->Spawn(Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, 100.0f);
    bullets->Update();
    bullets->Spawn(Vector2{5.0f, 0.0f}, Vector2{0.0f, 1.0f}, 120.0f);
    bullets->Update();
    bullets->Update();
    bullets->Update();  // the first is spent
    ASSERT_EQ(bullets->bullets.size(), 1u);
    EXPECT_EQ(PositionOf(*bullets->bullets.front()).x, 5.0f);
    bullets->Update();
    EXPECT_TRUE(bullets->bullets.empty());
}

TEST_F(BulletTest, AThirdOfASecondOfFlightIsTheSameAt30_60And144Fps) {
    for (int fps : kComparedFrameRates) {
        BulletManager gun(gameplayResource.bulletTexture);
        gun.Spawn(Vector2{10.0f, 20.0f}, Vector2{0.6f, -0.8f}, 120.0f);
        TickFor(gun, 1.0f / 3.0f, fps);
        ASSERT_EQ(gun.bullets.size(), 1u) << fps << " fps";
        // 120 units per 1/60 s for 20 sixtieths.
        EXPECT_NEAR(PositionOf(*gun.bullets.front()).x, 10.0f + 0.6f * 2400.0f, 1e-2f) << fps;
        EXPECT_NEAR(PositionOf(*gun.bullets.front()).y, 20.0f - 0.8f * 2400.0f, 1e-2f) << fps;
    }
}

// The ship's radius 400 plus the bullet's 20: a hit within 420 units of the centre.
TEST_F(BulletTest, AHitIsACircleAgainstACircle) {
    struct Case {
        Vector2 offset;
        bool hit;
    };
    const Case cases[] = {{{420.0f, 0.0f}, true},
                          {{420.5f, 0.0f}, false},
                          {{0.0f, -420.0f}, true},
                          {{252.0f, 336.0f}, true},
                          {{300.0f, 300.0f}, false}};
    for (const Case& c : cases) {
        BossInstance& ship = EngageShipAt(Vector2{1000.0f, 1000.0f}, 40);
        bullets->bullets.clear();
        FireStandingBullets(Vector2{1000.0f + c.offset.x, 1000.0f + c.offset.y}, 1);
        bullets->Update();
        EXPECT_EQ(ship.hitPoints, c.hit ? 39 : 40) << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(bullets->bullets.empty(), c.hit) << c.offset.x << ", " << c.offset.y;
    }
}

// 0.125 s frames: the bullet covers 750 units a frame and runs out in the fourth update,
// the same update in which it first reaches the ship's circle.
TEST_F(BulletTest, ABulletHitsInTheUpdateInWhichItExpires) {
    fake::state().frameTime = 0.125f;
    BossInstance& ship = EngageShipAt(Vector2{3400.0f, 0.0f}, 40);
    bullets->Spawn(Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, 100.0f);
    for (int frame = 0; frame < 3; ++frame) bullets->Update();
    EXPECT_EQ(ship.hitPoints, 40);
    bullets->Update();
    EXPECT_EQ(ship.hitPoints, 39);
    EXPECT_EQ(HitSoundsPlayed(), 1);
    EXPECT_TRUE(bullets->bullets.empty());
}

// However many bullets reach the ship in one update, it is destroyed once; the bullets
// after the destroying one fly on, even with no destroyed callable clearing the target.
TEST_F(BulletTest, AShipIsDestroyedOnceAndLaterBulletsOfTheSameUpdateFlyOn) {
    struct Case {
        int hitPoints, bulletsInside;
        bool sceneCallable;  // the scene's destroyed callable also clears the bullets' target
        int hits, destructions, bulletsLeft;
    };
    const Case cases[] = {
        {1, 3, false, 1, 1, 2}, {1, 3, true, 1, 1, 2},  {3, 5, false, 3, 1, 2},
        {3, 5, true, 3, 1, 2},  {5, 3, false, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " hit points, " << c.bulletsInside
                                        << " bullets, callable " << c.sceneCallable);
        fake::NextFrame();
        bullets->bullets.clear();
        ships->explosion.reset();
        int destroyedCalls = 0;
        ships->onTargetDestroyed = [&] {
            ++destroyedCalls;
            if (c.sceneCallable) bullets->ClearTarget();
        };
        EngageShipAt(Vector2{0.0f, 0.0f}, c.hitPoints);
        FireStandingBullets(Vector2{10.0f, 0.0f}, c.bulletsInside);
        bullets->Update();
        EXPECT_EQ(HitSoundsPlayed(), c.hits);
        EXPECT_EQ(destroyedCalls, c.destructions);
        EXPECT_EQ(DestructionSoundsPlayed(), c.destructions);
        EXPECT_EQ(bullets->bullets.size(), static_cast<size_t>(c.bulletsLeft));
        EXPECT_EQ(ships->target == nullptr, c.destructions == 1);
        EXPECT_EQ(bullets->target == nullptr, c.destructions == 1);
        EXPECT_EQ(ships->explosion != nullptr, c.destructions == 1);
        // The survivors keep flying without a target on the next update.
        bullets->Update();
        EXPECT_EQ(HitSoundsPlayed(), c.hits + (c.destructions == 1 ? 0 : c.bulletsLeft));
    }
}

TEST_F(BulletTest, HitPointsStopAtZero) {
    int hitPointsSeen = -1;
    ships->onTargetDestroyed = [&] { hitPointsSeen = ships->target->hitPoints; };
    EngageShipAt(Vector2{0.0f, 0.0f}, 3);
    FireStandingBullets(Vector2{0.0f, 0.0f}, 1);
    bullets->bullets.front()->damage = 5;
    bullets->Update();
    EXPECT_EQ(hitPointsSeen, 0);
    EXPECT_EQ(ships->target, nullptr);
}

TEST_F(BulletTest, EachHitPlaysTheShipsHitSoundThatGetRandomValuePicks) {
    EngageShipAt(Vector2{0.0f, 0.0f}, 40);
    fake::state().randomValues = {2, 0, 3, 1};
    fake::state().randomCalls.clear();  // the ship manager's first delay
    FireStandingBullets(Vector2{0.0f, 0.0f}, 4);
    bullets->Update();
    EXPECT_EQ(fake::AudioAssetsOf("PlaySound"),
              (std::vector<std::string>{"resources/target_hit3.ogg", "resources/target_hit1.ogg",
                                        "resources/target_hit4.ogg", "resources/target_hit2.ogg"}));
    ASSERT_EQ(fake::state().randomCalls.size(), 4u);
    for (const fake::RandomCall& call : fake::state().randomCalls) {
        EXPECT_EQ(call.min, 0);
        EXPECT_EQ(call.max, 3);
    }
}

TEST_F(BulletTest, TheHitCallableGetsTheBulletThatHitAndGoesWithTheTarget) {
    BossInstance& ship = EngageShipAt(Vector2{0.0f, 0.0f}, 40);
    std::vector<int> damageSeen;
    bullets->SetTarget(&ship, [&](Bullet* bullet) { damageSeen.push_back(bullet->damage); });
    FireStandingBullets(Vector2{0.0f, 0.0f}, 2);
    bullets->bullets.back()->damage = 2;
    bullets->Update();
    EXPECT_EQ(damageSeen, (std::vector<int>{1, 2}));
    EXPECT_EQ(ship.hitPoints, 37);

    bullets->SetTarget(nullptr, [&](Bullet*) { damageSeen.push_back(-1); });
    EXPECT_EQ(bullets->target, nullptr);
    EXPECT_FALSE(bullets->onTargetHit);
}

TEST_F(BulletTest, BulletsAreDrawnPointingAlongTheirFlight) {
    struct Case {
        Vector2 direction;
        float rotation;
    };
    const Case cases[] = {{{0.0f, -1.0f}, 0.0f},
                          {{1.0f, 0.0f}, 90.0f},
                          {{0.0f, 1.0f}, 180.0f},
                          {{-1.0f, 0.0f}, 270.0f}};
    for (const Case& c : cases) bullets->Spawn(Vector2{7.0f, 9.0f}, c.direction, 100.0f);
    bullets->Draw();
    const auto drawn = fake::DrawsOf("DrawTexturePro");
    ASSERT_EQ(drawn.size(), 4u);
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i].rotation, cases[i].rotation, 1e-4f) << i;
        EXPECT_EQ(drawn[i].texturePath, "resources/bullet.png");
        EXPECT_EQ(drawn[i].dest.x, 7.0f);
        EXPECT_EQ(drawn[i].dest.width, 32.0f);
        EXPECT_EQ(drawn[i].origin.x, 16.0f);
    }
}

}  // namespace
