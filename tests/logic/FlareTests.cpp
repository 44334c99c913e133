// Flares: one launch per right-button hold and 30-second recharge, the countdown label and
// pulsing icon, the drifting, shrinking flare and its flash, the decoy callables wired as
// the gameplay scene wires them, and retiring a burning flare when the manager goes.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EntityTestSupport.hpp"
#include "FakeRaylib.hpp"
#include "assets/Assets.hpp"
#include "entities/Fighter.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"

namespace {

constexpr const char* kFlareSound = "resources/flare.ogg";

Vector2 PositionOf(const GameObject& object) {
    return Vector2{object.transform.translation.x, object.transform.translation.y};
}

void ExpectColor(Color expected, Color actual, const std::string& what) {
    EXPECT_EQ(actual.r, expected.r) << what;
    EXPECT_EQ(actual.g, expected.g) << what;
    EXPECT_EQ(actual.b, expected.b) << what;
    EXPECT_EQ(actual.a, expected.a) << what;
}

// A fighter standing still and a flare manager whose callables write into a journal.
class FlareTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        LoadAssets();
        fighter = std::make_unique<Fighter>(gameplayResource, nullptr, std::function<void()>{});
        cooldownIcon = CreateFlareCooldownIcon(gameplayResource);
        cooldownLabel = CreateFlareCooldownLabel(defaultData.font);
        manager = std::make_unique<FlareManager>(
            fighter.get(), gameplayResource, cooldownIcon.get(), cooldownLabel.get(),
            [this](Flare* flare) {
                journal.push_back("launched");
                launchedFlares.push_back(flare);
            },
            [this] {
                journal.push_back("expired");
                // Run just before the flare goes: it is still there to be let go of.
                expiredWhileLive.push_back(manager && manager->flare != nullptr);
            });
    }

    void TearDown() override {
        manager.reset();
        fighter.reset();
        UnloadAssets();
    }

    // One manager update; remembers the frames a flare was launched in.
    void Tick() {
        UpdateWithInput(*manager);
        for (const std::string& asset : fake::AudioAssetsOf("PlaySound")) {
            if (asset == kFlareSound) launchFrames.push_back(frame);
        }
        fake::NextFrame();
        ++frame;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }

    std::unique_ptr<Fighter> fighter;
    // The recharge display, held here as the scene's UI map holds it.
    std::unique_ptr<TextureImage> cooldownIcon;
    std::unique_ptr<Label> cooldownLabel;
    std::unique_ptr<FlareManager> manager;
    std::vector<std::string> journal;
    std::vector<Flare*> launchedFlares;
    std::vector<bool> expiredWhileLive;
    std::vector<int> launchFrames;
    int frame = 0;
};

TEST_F(FlareTest, HoldingTheRightButtonLaunchesOneFlareAndTheNextOnlyAfterThirtySeconds) {
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    fake::NextFrame();
    RunFrames(1805);
    ASSERT_EQ(launchFrames.size(), 2u);
    EXPECT_EQ(launchFrames[0], 0);
    EXPECT_NEAR(launchFrames[1], 1801, 1);  // 30 s later, still held: it leaves at once
    EXPECT_EQ(journal, (std::vector<std::string>{"launched", "expired", "launched"}));
}

// The label shows the recharge in tenths: "30.0s" right after the launch, "0.0s" on the
// frame it runs out, "READY" from the next one; the icon pulses meanwhile.
TEST_F(FlareTest, TheCountdownLabelReadsThirtyDownToZeroThenReady) {
    constexpr Color kCounting{239, 125, 87, 255};
    constexpr Color kReady{244, 244, 244, 244};
    const Label& label = *manager->cooldownLabel;
    const TextureImage& icon = *manager->cooldownIcon;
    EXPECT_EQ(label.text, "READY");
    EXPECT_EQ(label.fontSize, 20);
    EXPECT_TRUE(label.shadowEnabled);
    EXPECT_EQ(label.transform.translation.x, 90.0f);
    EXPECT_EQ(label.transform.translation.y, 585.0f);
    EXPECT_EQ(icon.transform.translation.y, 630.0f);
    EXPECT_EQ(icon.size.x, 64.0f);

    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    fake::NextFrame();
    Tick();
    fake::ReleaseButton(MOUSE_BUTTON_RIGHT);
    std::vector<std::string> sequence{label.text};
    ExpectColor(kCounting, label.color, "counting");
    int lastZeroFrame = -1;
    float cooldownAtLastZero = -1.0f;
    while (label.text != "READY" && frame < 2000) {
        Tick();
        if (label.text != sequence.back()) sequence.push_back(label.text);
        if (label.text == "0.0s") {
            lastZeroFrame = frame;
            cooldownAtLastZero = manager->cooldown;
        }
        if (label.text == "READY") break;
        ExpectColor(kCounting, label.color, label.text);
    }
    std::vector<std::string> expected;
    char text[16];
    for (int tenths = 300; tenths >= 0; --tenths) {
        std::snprintf(text, sizeof text, "%.1fs", tenths / 10.0);
        expected.push_back(text);
    }
    expected.push_back("READY");
    EXPECT_EQ(sequence, expected);
    EXPECT_EQ(frame, lastZeroFrame + 1);  // "0.0s" was shown for the last time just before,
    EXPECT_EQ(cooldownAtLastZero, 0.0f);  // on the frame the recharge ran out
    EXPECT_NEAR(frame, 1801, 2);
    ExpectColor(kReady, label.color, "ready");
    EXPECT_EQ(icon.tint.a, 255);
}

// While the flare recharges its icon pulses about 2.4 times a second, from dark to full:
// (sin(15 t) / 2 + 1/2) of full strength at t seconds of the game's clock.
TEST_F(FlareTest, TheIconPulsesWhileTheFlareRecharges) {
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    fake::NextFrame();
    Tick();
    fake::ReleaseButton(MOUSE_BUTTON_RIGHT);
    ASSERT_EQ(launchFrames.size(), 1u);
    struct Moment {
        double time;
        unsigned char alpha;
    };
    const Moment moments[] = {
        {0.0, 127},          // sin 0 = 0: half strength
        {M_PI / 90.0, 191},  // sin(pi/6) = 1/2: three quarters
        {0.37, 42},          // sin 5.55 = -0.669
        {M_PI / 30.0, 255},  // the top of the pulse
        {M_PI / 10.0, 0},    // its bottom
    };
    for (const Moment& m : moments) {
        fake::state().time = m.time;
        Tick();
        EXPECT_NEAR(manager->cooldownIcon->tint.a, m.alpha, 1) << m.time;
    }
}

TEST_F(FlareTest, WithoutControlTheButtonDoesNothingButTheRechargeRunsOn) {
    fighter->controllable = false;
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    fake::NextFrame();
    RunFrames(60);
    EXPECT_TRUE(launchFrames.empty());
    EXPECT_EQ(manager->flare, nullptr);

    manager->cooldown = 10.0f;
    RunFrames(60);
    EXPECT_NEAR(manager->cooldown, 9.0f, 1e-3f);
    EXPECT_TRUE(launchFrames.empty());
}

// The fighter's local velocity is (0, -speed) whichever way it flies, so the flare drifts
// up the screen at half the fighter's speed, plus the jitter.
TEST_F(FlareTest, AFlareDroppedFlyingRightDriftsUpTheScreenAndSlows) {
    fighter->heading = 90.0f;
    fake::state().randomValuesFor[{-100, 100}] = {100, -50};  // jitter (1, -0.5)
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    fake::NextFrame();
    Tick();
    ASSERT_NE(manager->flare, nullptr);
    const Flare& flare = *manager->flare;
    // The flare already moved once in the update that launched it.
    EXPECT_NEAR(flare.transform.translation.x, PositionOf(*fighter).x + 1.0f, 1e-3f);
    EXPECT_NEAR(flare.transform.translation.y, PositionOf(*fighter).y - 20.5f, 1e-3f);
    EXPECT_NEAR(flare.velocity.x, 0.9f, 1e-5f);
    EXPECT_NEAR(flare.velocity.y, -20.5f * 0.9f, 1e-4f);
}

// The drift dies away by the same factor per second at any frame rate; the distance
// covered differs by the steps it is summed in (about 5 % between 30 and 60 fps).
TEST_F(FlareTest, OneSecondOfDriftIsTheSameAtAnyFrameRate) {
    auto drift = [](int fps) {
        fake::state().frameTime = 1.0f / static_cast<float>(fps);
        Flare flare({0.0f, 0.0f}, {0.0f, -20.0f}, Texture2D{});
        for (int i = 0; i < fps; ++i) flare.Update();
        return flare;
    };
    const Flare reference = drift(60);
    EXPECT_NEAR(reference.velocity.y, -20.0f * std::pow(0.9f, 60.0f), 1e-4f);
    for (int fps : {30, 144}) {
        const Flare flare = drift(fps);
        EXPECT_NEAR(flare.velocity.y, reference.velocity.y, 1e-4f) << fps;
        EXPECT_NEAR(flare.age, 1.0f, 1e-4f) << fps;
        EXPECT_NEAR(flare.transform.translation.y, reference.transform.translation.y,
                    0.06f * std::fabs(reference.transform.translation.y))
            << fps;
        EXPECT_EQ(flare.transform.translation.x, 0.0f) << fps;
    }
}

// Drawn at up to 96 units across at launch, shrinking to nothing; deleted in the update in
// which it burns out, after the missiles have been told.
TEST_F(FlareTest, AFlareShrinksForThreeSecondsAndIsRetiredBeforeItIsDeleted) {
    manager->Launch(PositionOf(*fighter), {0.0f, -20.0f});
    ASSERT_NE(manager->flare, nullptr);
    int burningFrames = 0;
    float largest = 0.0f;
    while (manager->flare && burningFrames < 400) {
        Tick();
        if (!manager->flare) break;
        ++burningFrames;
        fake::state().draws.clear();
        manager->Draw();
        const auto sprites = fake::DrawsOf("DrawTexturePro");
        ASSERT_FALSE(sprites.empty());
        EXPECT_EQ(sprites[0].texturePath, "resources/flare_particle.png");
        EXPECT_GE(sprites[0].dest.width, 0.0f);
        EXPECT_EQ(sprites[0].origin.x, sprites[0].dest.width / 2.0f);
        largest = std::max(largest, sprites[0].dest.width);
    }
    EXPECT_NEAR(burningFrames, 179, 1);  // 3 s at 60 fps, the last update deletes it
    EXPECT_LE(largest, 96.0f);
    EXPECT_GT(largest, 80.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"launched", "expired"}));
    EXPECT_EQ(expiredWhileLive, std::vector<bool>{true});
}

TEST_F(FlareTest, ALaunchOverABurningFlareRetiresTheOldOneFirst) {
    manager->Launch({0.0f, 0.0f}, {0.0f, -20.0f});
    Flare* first = manager->flare.get();
    manager->Launch({0.0f, 0.0f}, {0.0f, -20.0f});  // still recharging: nothing happens
    EXPECT_EQ(manager->flare.get(), first);
    EXPECT_EQ(journal, std::vector<std::string>{"launched"});

    manager->cooldown = 0.0f;  // reset from outside, as a new run of play does
    manager->Launch({0.0f, 0.0f}, {0.0f, -20.0f});
    EXPECT_EQ(journal, (std::vector<std::string>{"launched", "expired", "launched"}));
    EXPECT_EQ(expiredWhileLive, std::vector<bool>{true});
    ASSERT_EQ(launchedFlares.size(), 2u);
    EXPECT_EQ(launchedFlares[1], manager->flare.get());
    EXPECT_EQ(manager->cooldown, 30.0f);
}

TEST_F(FlareTest, DeletingTheManagerRetiresABurningFlareThroughTheExpiredCallable) {
    for (bool burning : {true, false}) {
        journal.clear();
        manager = std::make_unique<FlareManager>(fighter.get(), gameplayResource, nullptr, nullptr,
                                                 nullptr, [this] { journal.push_back("expired"); });
        if (burning) manager->Launch({0.0f, 0.0f}, {0.0f, -20.0f});
        manager.reset();
        EXPECT_EQ(journal,
                  burning ? std::vector<std::string>{"expired"} : std::vector<std::string>{})
            << burning;
    }
}

TEST_F(FlareTest, TheLaunchFlashFollowsTheFighterAndIsDrawnOverTheFlare) {
    manager->Launch(PositionOf(*fighter), {0.0f, -20.0f});
    ASSERT_NE(manager->burst, nullptr);
    EXPECT_EQ(manager->burst->particles.size(), 4u);
    for (int i = 0; i < 10; ++i) {
        UpdateWithInput(*fighter);
        Tick();
    }
    ASSERT_NE(manager->burst, nullptr);
    EXPECT_EQ(manager->burst->transform.translation.x, fighter->transform.translation.x);
    EXPECT_EQ(manager->burst->transform.translation.y, fighter->transform.translation.y);

    fake::state().draws.clear();
    manager->Draw();
    const auto& draws = fake::state().draws;
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws.front().function, "DrawTexturePro");
    EXPECT_EQ(draws.back().function, "DrawCircleV");

    RunFrames(60);  // its particles live 1 s; the finished flash goes on the next update
    EXPECT_EQ(manager->burst, nullptr);
}

// Two jitter draws in hundredths of a unit and two angles for each particle of the flash.
TEST_F(FlareTest, ALaunchAsksForJitterAndFlashAngles) {
    fake::state().randomCalls.clear();
    fake::HoldButton(MOUSE_BUTTON_RIGHT);
    fake::NextFrame();
    Tick();
    ASSERT_EQ(launchFrames.size(), 1u);
    std::map<std::pair<int, int>, int> draws;
    for (const fake::RandomCall& call : fake::state().randomCalls) ++draws[{call.min, call.max}];
    EXPECT_EQ(draws, (std::map<std::pair<int, int>, int>{{{-100, 100}, 2}, {{0, 360}, 8}}));
}

// The gameplay scene's decoy callables: every missile in flight chases the flare while it
// burns, then flies straight on; a missile chasing the flare cannot hit the fighter.
class FlareDecoyTest : public FlareTest {
protected:
    void SetUp() override {
        FlareTest::SetUp();
        missiles = std::make_unique<MissileManager>(fighter.get(), gameplayResource, nullptr,
                                                    MissileManager::ScoreCallable{});
        manager->onFlareLaunched = [this](Flare* flare) {
            for (auto& missile : missiles->missiles) missile->target = flare;
        };
        manager->onFlareExpired = [this] {
            for (auto& missile : missiles->missiles) missile->target = nullptr;
        };
        fighter->onHit = [this] { ++hits; };
    }

    void TearDown() override {
        manager.reset();  // first: its expired callable walks the missiles
        missiles.reset();
        FlareTest::TearDown();
    }

    std::unique_ptr<MissileManager> missiles;
    int hits = 0;
};

TEST_F(FlareDecoyTest, AMissileChasingAFlarePassesThroughTheFighter) {
    const Vector2 fighterAt = PositionOf(*fighter);
    missiles->SpawnMissile(Vector2Add(fighterAt, {0.0f, 600.0f}), {0.0f, -1.0f});
    manager->Launch(fighterAt, {0.0f, -20.0f});  // the flare drifts away above the fighter
    Missile& lured = *missiles->missiles.front();
    ASSERT_EQ(lured.target, manager->flare.get());

    float closest = 1e9f;
    for (int i = 0; i < 30; ++i) {
        Tick();
        missiles->Update();
        closest = std::min(closest, Vector2Distance(PositionOf(lured), fighterAt));
    }
    EXPECT_LT(closest, lured.hitRadius);  // it flew right through the fighter
    EXPECT_EQ(hits, 0);
    ASSERT_EQ(missiles->missiles.size(), 1u);
    EXPECT_LT(lured.transform.translation.y, fighterAt.y - 400.0f);  // and on past it

    // A missile launched now still chases the fighter.
    missiles->SpawnMissile(Vector2Add(fighterAt, {3000.0f, 0.0f}), {-1.0f, 0.0f});
    EXPECT_EQ(missiles->missiles.back()->target, fighter.get());

    RunFrames(160);  // the flare burns out: the lured missile flies straight on
    EXPECT_EQ(manager->flare, nullptr);
    EXPECT_EQ(lured.target, nullptr);
}

TEST_F(FlareDecoyTest, DeletingTheManagerLetsGoOfTheMissilesBeforeTheFlareGoes) {
    missiles->SpawnMissile({0.0f, 3000.0f}, {0.0f, -1.0f});
    manager->Launch({0.0f, 0.0f}, {0.0f, -20.0f});
    ASSERT_NE(missiles->missiles.front()->target, nullptr);
    manager.reset();
    EXPECT_EQ(missiles->missiles.front()->target, nullptr);
    missiles->Update();  // nothing left pointing at the deleted flare
}

}  // namespace
