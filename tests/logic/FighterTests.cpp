// The player's fighter: flight with last update's speed and heading, the key priorities,
// banking and its pictures, the engine pitch, the gun and its loop, the contrail, damage
// smoke, and the same motion at any frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EntityTestSupport.hpp"
#include "entities/Bullet.hpp"
#include "entities/Fighter.hpp"

namespace {

// Gives each test a new fighter wired to its own bullet manager. Tests that run a table of cases
// build a local plane per case instead, since speed, heading, bank and picture carry over from one
// update to the next and one case would colour another.
class FighterTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        // The manager has to exist before the fighter, which is handed a raw pointer to it.
        bullets = std::make_unique<BulletManager>(gameplayResource.bulletTexture);
        fighter = std::make_unique<Fighter>(gameplayResource, bullets.get(), nullptr);
        fake::NextFrame();  // the construction's own audio calls are not the test's
    }

    static void HoldKeys(const std::vector<int>& keys) {
        for (int key : keys) fake::Hold(key);
    }

    // Reads the newest pitch recorded in the current frame. EXPECT_FALSE does not end the
    // function, so an empty record has to be caught again before back(), which is undefined on an
    // empty vector; the test then fails and carries on with 0.
    static float LastPitch() {
        const auto pitches = fake::AudioOf("SetMusicPitch");
        EXPECT_FALSE(pitches.empty());
        return pitches.empty() ? 0.0f : pitches.back().value;
    }

    // Members are destroyed in reverse order of declaration, so the fighter goes before the
    // manager it points to. Keep bullets first.
    std::unique_ptr<BulletManager> bullets;
    std::unique_ptr<Fighter> fighter;
};

TEST_F(FighterTest, StartsAboveTheScreenFlyingUpWithTheEngineRunning) {
    fake::Reset();
    LoadAssets();
    Fighter fresh(gameplayResource, nullptr, nullptr);
    EXPECT_EQ(PositionOf(fresh).x, 640.0f);
    EXPECT_EQ(PositionOf(fresh).y, -280.0f);
    EXPECT_EQ(fresh.layer, 5);
    ASSERT_EQ(fresh.tags.size(), 1u);
    EXPECT_EQ(fresh.tags[0], "Player");
    EXPECT_EQ(fake::AudioAssetsOf("PlayMusicStream"),
              std::vector<std::string>{"resources/fighter_engine.ogg"});
    ASSERT_EQ(fake::AudioOf("SetMusicPitch").size(), 1u);
    // The same line as in the pitch cases further down: 1 + (40 - 27.5) x 0.04 = 1.5 at the
    // starting speed of 40.
    EXPECT_EQ(fake::AudioOf("SetMusicPitch")[0].value, 1.5f);
    EXPECT_TRUE(fresh.engineSound.looping);
    EXPECT_TRUE(fresh.gunSound.looping);
    EXPECT_FALSE(fresh.smoke->emitting);
}

// The move uses the speed stored by the previous update and the heading before this
// update's turn; the new speed and heading only show in the next update.
TEST_F(FighterTest, MovesWithLastUpdatesSpeedAndHeadingBeforeTurning) {
    fighter->heading = 90.0f;
    fighter->speed = 20.0f;  // localVelocity still says 40
    HoldKeys({KEY_D});
    UpdateWithInput(*fighter);
    // Heading 90 points along +x, and the stored speed is still 40: 640 + 40 = 680. Using the new
    // speed would give 660, and turning first would also shift y.
    EXPECT_NEAR(PositionOf(*fighter).x, 680.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(*fighter).y, -280.0f, 1e-3f);
    // One update at the default frame time turns by 2.5 degrees.
    EXPECT_FLOAT_EQ(fighter->heading, 92.5f);
    EXPECT_FLOAT_EQ(fighter->transform.rotation.z, 92.5f);
    EXPECT_EQ(fighter->localVelocity.y, -20.0f);

    fake::NextFrame();
    UpdateWithInput(*fighter);
    const float turned = 92.5f * DEG2RAD;
    // Heading 0 is up the screen, where y shrinks, hence sine for x and minus cosine for y. At
    // 92.5 degrees the 20 units go almost wholly to the right and about 0.87 down.
    EXPECT_NEAR(PositionOf(*fighter).x, 680.0f + 20.0f * sinf(turned), 1e-3f);
    EXPECT_NEAR(PositionOf(*fighter).y, -280.0f - 20.0f * cosf(turned), 1e-3f);
}

TEST_F(FighterTest, WBeatsSAndABeatsD) {
    struct Case {
        std::vector<int> keys;
        float speed, heading, bank;
    };
    // One update changes speed by 0.5, heading by 2.5 and bank by 3, with the bank's sign opposite
    // to the turn's. The rows with two keys must equal the row of the winning key alone; if the
    // keys cancelled out, speed would stay 30 and heading 0.
    const Case cases[] = {
        {{KEY_W}, 30.5f, 0.0f, 0.0f},        {{KEY_S}, 29.5f, 0.0f, 0.0f},
        {{KEY_W, KEY_S}, 30.5f, 0.0f, 0.0f}, {{KEY_A}, 30.0f, -2.5f, 3.0f},
        {{KEY_D}, 30.0f, 2.5f, -3.0f},       {{KEY_A, KEY_D}, 30.0f, -2.5f, 3.0f},
    };
    for (const Case& c : cases) {
        Fighter plane(gameplayResource, nullptr, nullptr);
        // Lies between the limits of 15 and 40, so a step of 0.5 either way is not clamped.
        plane.speed = 30.0f;
        // Held keys live in the fake, not in the plane, so those of the previous case would
        // otherwise still be down.
        fake::state().keysDown.clear();
        HoldKeys(c.keys);
        UpdateWithInput(plane);
        SCOPED_TRACE(testing::Message()
                     << "keys held: " << c.keys.size() << " first " << *c.keys.begin());
        EXPECT_FLOAT_EQ(plane.speed, c.speed);
        EXPECT_FLOAT_EQ(plane.heading, c.heading);
        EXPECT_FLOAT_EQ(plane.bank, c.bank);
    }
}

// The bank relaxes toward level only while the fighter is steerable and no turn key is held.
TEST_F(FighterTest, BankRelaxesOnlyWhenSteerableWithNoTurnKey) {
    struct Case {
        bool controllable;
        int key;  // -1: none
        float bank;
    };
    // From a bank of 10, relaxing multiplies by 0.9 and gives 9, while a left turn adds 3 and
    // gives 13. W does not count as a turn key, so the bank still relaxes; without control neither
    // rule applies and 10 stays.
    const Case cases[] = {{true, -1, 9.0f},
                          {false, -1, 10.0f},
                          {false, KEY_A, 10.0f},
                          {true, KEY_A, 13.0f},
                          {true, KEY_W, 9.0f}};
    for (const Case& c : cases) {
        Fighter plane(gameplayResource, nullptr, nullptr);
        plane.bank = 10.0f;
        plane.controllable = c.controllable;
        fake::state().keysDown.clear();
        if (c.key >= 0) HoldKeys({c.key});
        UpdateWithInput(plane);
        EXPECT_FLOAT_EQ(plane.bank, c.bank)
            << "controllable " << c.controllable << " key " << c.key;
    }
}

// The bank climbs 3, 6, 9, 12, 15, 18 and then stops at 20, crossing both picture thresholds on
// the way. Landing exactly on 15 keeps the picture already shown, so the list of changes has no
// stray entry.
TEST_F(FighterTest, HoldingALeftBanksToTheLimitThroughTheMirroredPicturesAndBack) {
    HoldKeys({KEY_A});
    std::vector<int> pictures;
    for (int frame = 0; frame < 60; ++frame) {
        UpdateWithInput(*fighter);
        fake::NextFrame();
        EXPECT_TRUE(fighter->flipped);
        // Records a picture only when it differs from the last one, so sixty frames shrink to the
        // order in which the pictures appeared and any flicker back would show up as an extra
        // entry.
        if (pictures.empty() || pictures.back() != fighter->frameIndex) {
            pictures.push_back(fighter->frameIndex);
        }
        if (frame == 5) {
            EXPECT_FLOAT_EQ(fighter->bank, 18.0f);
        }
    }
    EXPECT_EQ(fighter->bank, 20.0f);  // 21 after the seventh frame, clamped
    EXPECT_EQ(pictures, (std::vector<int>{0, 1, 2}));
    // Frame indices count from 0 and the file names from 1, so index 2 is fighter3.
    EXPECT_EQ(fake::PathOf(fighter->currentFrame), "resources/fighter3.png");

    fake::Release(KEY_A);
    pictures.clear();
    // Each update keeps nine tenths of the bank: 18, 16.2, then 14.58 falls below 15 on the third
    // update, and 4.58 falls below 5 on the fourteenth. The bank nears level without reaching it,
    // ending at about 0.036 after sixty.
    for (int frame = 0; frame < 60; ++frame) {
        UpdateWithInput(*fighter);
        fake::NextFrame();
        if (pictures.empty() || pictures.back() != fighter->frameIndex) {
            pictures.push_back(fighter->frameIndex);
        }
    }
    EXPECT_NEAR(fighter->bank, 20.0f * powf(0.9f, 60.0f), 1e-4f);
    EXPECT_EQ(pictures, (std::vector<int>{2, 1, 0}));
}

// Exactly at ±5 and ±15 the picture of the previous update stays.
TEST_F(FighterTest, BankBandsChooseThePictureAndItsMirroring) {
    struct Case {
        float bank;
        int frameIndex;
        bool flipped;
    };
    // The size of the bank picks the picture: under 5 is 0, between 5 and 15 is 1, above 15 is 2.
    // Pictures 1 and 2 are mirrored for a positive bank only, while the level one is mirrored on
    // both sides. In the rows at exactly 5 and 15, either sign, the expected 0 and false are
    // simply the plane's starting values, left untouched.
    const Case cases[] = {
        {0.0f, 0, true},   {4.9f, 0, true},    {-4.9f, 0, true},   {5.0f, 0, false},
        {-5.0f, 0, false}, {10.0f, 1, true},   {15.0f, 0, false},  {15.1f, 2, true},
        {20.0f, 2, true},  {-10.0f, 1, false}, {-15.0f, 0, false}, {-20.0f, 2, false},
    };
    for (const Case& c : cases) {
        Fighter plane(gameplayResource, nullptr, nullptr);
        plane.controllable = false;  // keeps the bank where the case puts it
        plane.bank = c.bank;
        plane.flipped = false;  // a picture no neighbouring band would give at ±5 or ±15
        UpdateWithInput(plane);
        EXPECT_EQ(plane.frameIndex, c.frameIndex) << "bank " << c.bank;
        EXPECT_EQ(plane.flipped, c.flipped) << "bank " << c.bank;
        // The texture to draw is stored apart from its index, so both have to change together.
        EXPECT_EQ(fake::PathOf(plane.currentFrame), fake::PathOf(plane.frames[c.frameIndex]));
    }
}

TEST_F(FighterTest, LevelFlightIsDrawnMirroredAtTheHeading) {
    fighter->heading = 30.0f;
    fighter->controllable = false;
    UpdateWithInput(*fighter);
    fighter->Draw();
    const auto pictures = fake::DrawsOf("DrawTexturePro");
    ASSERT_EQ(pictures.size(), 1u);
    const auto& picture = pictures[0];
    EXPECT_EQ(picture.texturePath, "resources/fighter1.png");
    // In raylib a negative source width draws the picture mirrored left to right; the destination
    // size stays positive.
    EXPECT_EQ(picture.source.width, -64.0f);
    EXPECT_EQ(picture.source.height, 64.0f);
    EXPECT_EQ(picture.dest.x, PositionOf(*fighter).x);
    EXPECT_EQ(picture.dest.y, PositionOf(*fighter).y);
    EXPECT_EQ(picture.dest.width, 64.0f);
    // The origin is half the drawn size, so the picture turns about its centre and that centre
    // sits on the fighter's position.
    EXPECT_EQ(picture.origin.x, 32.0f);
    EXPECT_EQ(picture.origin.y, 32.0f);
    EXPECT_EQ(picture.rotation, 30.0f);
}

TEST_F(FighterTest, EnginePitchFollowsTheSpeedBeforeItIsClamped) {
    struct Case {
        float speed;
        int key;
        float pitch, speedAfter;
    };
    // Pitch is 1 + (speed - 27.5) x 0.04, taken after the key has acted but before the limits
    // apply. W at 40 makes 40.5, so the pitch is 1.52 while the stored speed returns to 40; S at
    // 15 makes 14.5 and 0.48. A clamped speed would give 1.5 and 0.5.
    const Case cases[] = {
        {40.0f, KEY_W, 1.52f, 40.0f}, {15.0f, KEY_S, 0.48f, 15.0f}, {27.5f, KEY_A, 1.0f, 27.5f}};
    for (const Case& c : cases) {
        Fighter plane(gameplayResource, nullptr, nullptr);
        plane.speed = c.speed;
        fake::state().keysDown.clear();
        HoldKeys({c.key});
        // Drops the pitch set by the constructor, so LastPitch can only find one set by the
        // update.
        fake::NextFrame();
        UpdateWithInput(plane);
        EXPECT_FLOAT_EQ(LastPitch(), c.pitch) << "speed " << c.speed;
        EXPECT_EQ(plane.speed, c.speedAfter);
    }
}

TEST_F(FighterTest, WithoutControlThePitchIsLeftAlone) {
    fighter->controllable = false;
    UpdateWithInput(*fighter);
    EXPECT_TRUE(fake::AudioOf("SetMusicPitch").empty());
    // The engine stream is still updated without control, because raylib music falls silent unless
    // its buffers are refilled regularly. The gun loop was never started, so it is absent.
    EXPECT_EQ(fake::AudioAssetsOf("UpdateMusicStream"),
              std::vector<std::string>{"resources/fighter_engine.ogg"});
}

// A shot leaves from the fighter's new position along the heading at 100 + its speed.
TEST_F(FighterTest, TheFirstShotLeavesAtOnceAlongTheHeading) {
    fighter->heading = 90.0f;
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    UpdateWithInput(*fighter);
    ASSERT_EQ(bullets->bullets.size(), 1u);
    const Bullet& shot = *bullets->bullets.front();
    // The fighter moved 40 units in this same update, so a shot created before the move would be
    // that far behind.
    EXPECT_EQ(PositionOf(shot).x, PositionOf(*fighter).x);
    EXPECT_EQ(PositionOf(shot).y, PositionOf(*fighter).y);
    EXPECT_NEAR(shot.direction.x, 1.0f, 1e-6f);
    EXPECT_NEAR(shot.direction.y, 0.0f, 1e-6f);
    EXPECT_EQ(shot.speed, 140.0f);
    EXPECT_EQ(fighter->fireCooldown, 0.05f);
}

// At 0.04 s a frame a set cooldown lets a shot leave every second frame; an accumulated
// one would let the overshoot carry over and fire in more of them.
TEST_F(FighterTest, GunCooldownIsSetNotAccumulated) {
    // The first shot sets 0.05; frame 2 leaves 0.01 and frame 3 takes it below zero, so it fires.
    // Adding 0.05 to the remaining -0.03 would leave 0.02 and let frame 4 fire as well.
    fake::state().frameTime = 0.04f;
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 10; ++frame) {
        // Nothing in this test updates the bullet manager, so a larger count means a shot left in
        // this frame.
        const size_t before = bullets->bullets.size();
        UpdateWithInput(*fighter);
        if (bullets->bullets.size() > before) shotFrames.push_back(frame);
        fake::NextFrame();
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{1, 3, 5, 7, 9}));
}

TEST_F(FighterTest, AtSixtyFramesPerSecondAShotLeavesEveryThirdOrFourthFrame) {
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    std::vector<int> shotFrames;
    for (int frame = 0; frame < 60; ++frame) {
        const size_t before = bullets->bullets.size();
        UpdateWithInput(*fighter);
        if (bullets->bullets.size() > before) shotFrames.push_back(frame);
        fake::NextFrame();
    }
    ASSERT_GE(shotFrames.size(), 2u);
    for (size_t i = 1; i < shotFrames.size(); ++i) {
        const int gap = shotFrames[i] - shotFrames[i - 1];
        // The cooldown of 0.05 s is exactly three frames of 1/60 s, so float rounding decides
        // whether it has run out on the third frame or only on the fourth.
        EXPECT_TRUE(gap == 3 || gap == 4) << "gap " << gap;
    }
}

TEST_F(FighterTest, GunLoopStartsWithTheHoldAndStopsOnTheRelease) {
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    UpdateWithInput(*fighter);
    EXPECT_EQ(fake::AudioAssetsOf("PlayMusicStream"),
              std::vector<std::string>{"resources/gun.ogg"});
    fake::NextFrame();
    UpdateWithInput(*fighter);
    // The audio record starts anew with each NextFrame, so an empty list shows that holding the
    // button does not restart the loop.
    EXPECT_TRUE(fake::AudioOf("PlayMusicStream").empty());  // already playing
    EXPECT_EQ(fake::AudioAssetsOf("UpdateMusicStream"),
              (std::vector<std::string>{"resources/fighter_engine.ogg", "resources/gun.ogg"}));
    fake::NextFrame();
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    UpdateWithInput(*fighter);
    EXPECT_EQ(fake::AudioAssetsOf("StopMusicStream"),
              std::vector<std::string>{"resources/gun.ogg"});
}

// Control taken away mid-burst: no more shots, but the loop plays on until someone stops it.
TEST_F(FighterTest, WithoutControlTheGunNeitherFiresNorStopsItsLoop) {
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    UpdateWithInput(*fighter);
    fake::NextFrame();
    fighter->controllable = false;
    // Longer than the 0.05 s cooldown, so the gun would be ready again here. Only the lost control
    // can explain why no second bullet appears.
    fake::state().frameTime = 0.1f;
    UpdateWithInput(*fighter);
    fake::NextFrame();
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    UpdateWithInput(*fighter);
    EXPECT_EQ(bullets->bullets.size(), 1u);
    EXPECT_LT(fighter->fireCooldown, 0.0f);  // the cooldown still ran down
    EXPECT_TRUE(fake::AudioOf("StopMusicStream").empty());
    // The record above covers only the frame of the release; asking the stream itself also covers
    // the frames before it.
    EXPECT_TRUE(IsMusicStreamPlaying(fighter->gunSound));
}

TEST_F(FighterTest, ContrailKeepsTenPointsAndSkipsPointsCloserThanOneUnit) {
    UpdateWithInput(*fighter);
    fake::NextFrame();
    ASSERT_EQ(fighter->trail.size(), 1u);
    // 40 units per 1/60 s for 0.0002 s is under half a unit: no new point.
    fake::state().frameTime = 0.0002f;
    UpdateWithInput(*fighter);
    fake::NextFrame();
    EXPECT_EQ(fighter->trail.size(), 1u);
    fake::state().frameTime = 1.0f / 60.0f;
    // Twenty updates offer twenty points, twice what the trail holds, so the oldest must have been
    // dropped from the front.
    Tick(*fighter, 20);
    ASSERT_EQ(fighter->trail.size(), 10u);
    EXPECT_EQ(fighter->trail.back().y, PositionOf(*fighter).y);
    // Ten points have nine gaps of 40 units. The fighter flies up the screen, so the oldest point
    // has the largest y, 360 below the newest.
    EXPECT_NEAR(fighter->trail.front().y, PositionOf(*fighter).y + 9 * 40.0f, 1e-2f);
}

TEST_F(FighterTest, ContrailFadesFromTheOldestSegmentAndStopsShortOfThePicture) {
    Tick(*fighter, 4);
    fighter->Draw();
    const auto segments = fake::DrawsOf("DrawLineEx");
    // Four points make three segments, and the checks below index into them.
    ASSERT_EQ(segments.size(), 3u);
    // Here i counts from 1: 244 / 4 = 61, then 122 and 183. The newest segment reaches three
    // quarters of full strength, not all of it.
    const unsigned char alphas[] = {61, 122, 183};  // (i / 4) x 244, truncated
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(segments[i].color.a, alphas[i]);
        EXPECT_EQ(segments[i].color.r, 244);
        EXPECT_EQ(segments[i].size, 8.0f);
    }
    EXPECT_EQ(segments.back().origin.y, fighter->trail.back().y);
}

TEST_F(FighterTest, DamageLevelSwitchesTheSmokeAndItsPace) {
    struct Case {
        int livesLost;
        bool emitting;
        float interval;
    };
    // Level 1 sets 0.5 and level 2 sets 0.2. Levels 0 and 3 leave the interval alone, so a new
    // plane still shows its initial 0.8 there; level 3 does turn the smoke on.
    const Case cases[] = {{0, false, 0.8f}, {1, true, 0.5f}, {2, true, 0.2f}, {3, true, 0.8f}};
    for (const Case& c : cases) {
        Fighter plane(gameplayResource, nullptr, nullptr);
        plane.SetDamageLevel(c.livesLost);
        EXPECT_EQ(plane.smoke->emitting, c.emitting) << c.livesLost;
        EXPECT_EQ(plane.smoke->spawnInterval, c.interval) << c.livesLost;
    }
    // The last loss keeps the pace of the one before.
    fighter->SetDamageLevel(2);
    fighter->SetDamageLevel(3);
    EXPECT_EQ(fighter->smoke->spawnInterval, 0.2f);
    // Going back to 0 stops the smoke but does not restore the interval, which stays at 0.2 until
    // level 1 or 2 sets it again.
    fighter->SetDamageLevel(0);
    EXPECT_FALSE(fighter->smoke->emitting);
    EXPECT_EQ(fighter->smoke->spawnInterval, 0.2f);
}

TEST_F(FighterTest, SmokeFollowsTheFighterAndLiesUnderIt) {
    fighter->SetDamageLevel(1);
    Tick(*fighter, 3);
    UpdateWithInput(*fighter);
    fighter->Draw();
    // Four updates last about 0.07 s, far less than the 0.5 s interval of level 1, so the first
    // particle cannot have waited a whole interval.
    ASSERT_FALSE(fighter->smoke->particles.empty());
    // The fighter covers 40 units per update, so smoke placed before the move would be visibly out
    // of step here.
    EXPECT_EQ(fighter->smoke->transform.translation.y, fighter->transform.translation.y);
    ASSERT_FALSE(fake::state().draws.empty());
    // Later draws cover earlier ones, so the circles must come first and the picture last.
    EXPECT_EQ(fake::state().draws.front().function, "DrawCircleV");
    EXPECT_EQ(fake::state().draws.back().function, "DrawTexturePro");
    EXPECT_EQ(fake::DrawsOf("DrawCircleV")[0].size,
              16.0f * fighter->smoke->particles.front()->scale);
}

TEST_F(FighterTest, AnInactiveFighterNeitherMovesDrawsFiresNorPlays) {
    fighter->active = false;
    // Keys and button are held so that the fighter has every reason to act; with no input most of
    // the checks below would hold for an active one too.
    HoldKeys({KEY_W, KEY_A});
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    UpdateWithInput(*fighter);
    fighter->Draw();
    EXPECT_EQ(PositionOf(*fighter).y, -280.0f);
    EXPECT_EQ(fighter->heading, 0.0f);
    EXPECT_TRUE(bullets->bullets.empty());
    EXPECT_TRUE(fake::state().draws.empty());
    // Even the engine's regular stream update is skipped while the fighter is inactive.
    EXPECT_TRUE(fake::state().audio.empty());
}

// A missing music file silences the loops and nothing else: no call reaches a stream
// that is not valid.
TEST_F(FighterTest, MissingLoopsAreNeverPlayedPitchedOrUpdated) {
    fake::Reset();
    // Must come after Reset, which starts the fake afresh, and before LoadAssets, which looks for
    // the files.
    fake::state().missingFiles = {"resources/fighter_engine.ogg", "resources/gun.ogg"};
    LoadAssets();
    BulletManager gun(gameplayResource.bulletTexture);
    Fighter plane(gameplayResource, &gun, nullptr);
    HoldKeys({KEY_W});
    fake::HoldButton(MOUSE_BUTTON_LEFT);
    UpdateWithInput(plane);
    fake::NextFrame();
    fake::ReleaseButton(MOUSE_BUTTON_LEFT);
    UpdateWithInput(plane);
    EXPECT_TRUE(fake::state().audio.empty());
    EXPECT_EQ(gun.bullets.size(), 1u);  // the gun itself still fires
}

// What one flight at a given frame rate ends with. Each value comes from a plane of its own, so a
// turn cannot bend the straight flight, nor a speed change lengthen it.
struct OneSecond {
    float heading, bank, speedAfterHalfSecond, straightY;
};

// Turning, banking back, speeding up and straight flight cover the same ground per second
// at any frame rate.
OneSecond FlyOneSecondAt(int fps) {
    fake::Reset();
    LoadAssets();
    fake::state().frameTime = 1.0f / static_cast<float>(fps);
    OneSecond result{};
    {
        Fighter plane(gameplayResource, nullptr, nullptr);
        fake::Hold(KEY_A);
        for (int i = 0; i < fps; ++i) UpdateWithInput(plane);
        result.heading = plane.heading;
        fake::Release(KEY_A);
    }
    {
        Fighter plane(gameplayResource, nullptr, nullptr);
        // Starts at the bank limit with no key held, so one plane gives both the relaxing bank and
        // the straight flight.
        plane.bank = 20.0f;
        for (int i = 0; i < fps; ++i) UpdateWithInput(plane);
        result.bank = plane.bank;
        result.straightY = plane.transform.translation.y;
    }
    {
        Fighter plane(gameplayResource, nullptr, nullptr);
        // Starts at the lower limit and gains 30 per second, so half a second ends at 30, clear of
        // the upper limit of 40 that would hide a difference between frame rates.
        plane.speed = 15.0f;
        fake::Hold(KEY_W);
        // Half of 30, 60 and 144 is a whole number, so the integer division loses no time.
        for (int i = 0; i < fps / 2; ++i) UpdateWithInput(plane);
        result.speedAfterHalfSecond = plane.speed;
        fake::Release(KEY_W);
    }
    return result;
}

// Uses no fixture, since FlyOneSecondAt resets the fake and loads the assets for every rate. That
// is also why the assets are unloaded by hand at the end; the checks are EXPECTs, so a failed one
// does not skip it.
TEST(FighterFrameRate, OneSecondOfFlightIsTheSameAt30_60And144Fps) {
    for (int fps : kComparedFrameRates) {
        const OneSecond flown = FlyOneSecondAt(fps);
        SCOPED_TRACE(testing::Message() << fps << " fps");
        EXPECT_NEAR(flown.heading, -150.0f, 1e-3f);
        // To agree at all rates the factor per update has to depend on the frame time: 0.9 at 60
        // fps, but 0.9 squared, 0.81, at 30 fps. A fixed 0.9 would leave thirty updates at about
        // 0.85 instead of 0.036.
        EXPECT_NEAR(flown.bank, 20.0f * powf(0.9f, 60.0f), 1e-4f);
        EXPECT_NEAR(flown.speedAfterHalfSecond, 30.0f, 1e-3f);
        // 40 units per 1/60 s is 2400 units a second, upward.
        EXPECT_NEAR(flown.straightY, -280.0f - 2400.0f, 1e-2f);
    }
    UnloadAssets();
}

}  // namespace
