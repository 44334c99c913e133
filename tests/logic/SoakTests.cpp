// Chaos soak: many complete runs with random input, random frame times and random values,
// target ships called in and brought near, restarts at game over and trips through the
// menu and the credits in between, with the game's invariants checked after every frame.
//
// VELKORA_SOAK_FRAMES sets how many frames to play, VELKORA_SOAK_SEED the seed; a failure
// prints the seed, and the same seed replays the same frames exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "FakeRaylib.hpp"
#include "app/Game.hpp"
#include "effects/Particles.hpp"
#include "entities/Fighter.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "frontend/MainMenuScene.hpp"
#include "gameplay/GameplayScene.hpp"
#include "scene/SceneRegistry.hpp"

namespace {

constexpr long kDefaultFrames = 700000;
constexpr unsigned kDefaultSeed = 20261215;

// No particle emitter the game builds keeps more than a few hundred particles alive at
// once; 20000 in one scene is far above the busiest moment (every missile exploding
// while the fighter and a target ship smoke) and still catches an emitter that never
// lets its particles die or spawns without limit.
constexpr size_t kParticleBound = 20000;

unsigned long long EnvNumber(const char* name, unsigned long long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 10);
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

size_t Count(const ParticleEmitter* emitter) {
    return emitter ? emitter->particles.size() : 0;
}

// What the soak went through, so a quiet change cannot make it test less.
struct Coverage {
    int shipsDestroyed = 0;
    int flareLures = 0;  // flares launched with missiles in flight, which then chased them
    int restarts = 0;    // ENTER on the game-over screen
    int creditVisits = 0;
};

// Counts around the scene's own callables, wrapped once per manager the scene builds.
struct CountShipDestroyed {
    std::function<void()> scenes;
    int* count;
    void operator()() const {
        ++*count;
        scenes();
    }
};
struct CountFlareLure {
    FlareManager::LaunchedCallable scenes;
    const MissileManager* missiles;
    int* count;
    void operator()(Flare* flare) const {
        scenes(flare);
        if (!missiles) return;
        for (const auto& missile : missiles->missiles) {
            if (missile->target == flare) {
                ++*count;
                return;
            }
        }
    }
};

class ChaosSoak : public ::testing::Test {
protected:
    void SetUp() override {
        seed = static_cast<unsigned>(EnvNumber("VELKORA_SOAK_SEED", kDefaultSeed));
        frames = static_cast<long>(EnvNumber("VELKORA_SOAK_FRAMES", kDefaultFrames));
        rng.seed(seed);
        fake::Reset();
        // Nothing here reads the logs: recording 700 000 frames of calls only costs time.
        fake::state().recordCalls = false;
        fake::state().logStrings = false;
        fake::state().keepLogsAcrossFrames = false;
        fake::state().randomProvider = [this](int min, int max) {
            return std::uniform_int_distribution<int>(min, max)(rng);
        };
        quitRequested = false;
        InitGame();
        menu = FindScene("MainMenuScene");
        credits = FindScene("CreditScene");
        gameplay = static_cast<GameplayScene*>(FindScene("GameplayScene"));
    }

    std::string Where() const {
        return "seed " + std::to_string(seed) + " (VELKORA_SOAK_SEED), frame " +
               std::to_string(played);
    }

    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

    // Mostly steady rates from 144 down to 30 fps, now and then a spike up to 0.25 s.
    float NextFrameTime() {
        if (played == 0) return 0.0f;
        const int pick = std::uniform_int_distribution<int>(0, 99)(rng);
        if (pick < 30) return 1.0f / 60.0f;
        if (pick < 50) return 1.0f / 144.0f;
        if (pick < 65) return 1.0f / 30.0f;
        if (pick < 97) return std::uniform_real_distribution<float>(1.0f / 144.0f, 0.05f)(rng);
        return std::uniform_real_distribution<float>(0.05f, 0.25f)(rng);
    }

    void RandomInput() {
        for (int key : {KEY_W, KEY_A, KEY_S, KEY_D, KEY_ENTER, KEY_SPACE}) {
            if (!Chance(0.05)) continue;
            if (fake::state().keysDown.count(key)) {
                fake::Release(key);
            } else {
                fake::Hold(key);
            }
        }
        for (int button : {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT}) {
            if (!Chance(0.03)) continue;
            if (fake::state().buttonsDown.count(button)) {
                fake::ReleaseButton(button);
            } else {
                fake::HoldButton(button);
            }
        }
        Vector2 mouse = fake::state().mousePosition;
        std::normal_distribution<float> step(0.0f, 25.0f);
        mouse.x = std::fmin(std::fmax(mouse.x + step(rng), -50.0f), 1330.0f);
        mouse.y = std::fmin(std::fmax(mouse.y + step(rng), -50.0f), 770.0f);
        fake::MoveMouse(mouse);
    }

    // Random input rarely lives the 40 seconds to the first target ship, let alone flies
    // 13 000 units to it: now and then a ship is called in at once, and one on the field
    // is brought over the fighter, into the line of its gun.
    void BringShipsIn() {
        if (currentScene != gameplay) return;
        auto* ships = gameplay->FindGameObject<BossManager>("BossEngage");
        auto* fighter = gameplay->FindGameObject<Fighter>("playerFighter");
        if (!ships || !fighter) return;
        if (!ships->target && ships->engagementsEnabled && Chance(0.002)) {
            ships->spawnTimer = 0.0f;
        } else if (ships->target && Chance(0.005)) {
            ships->target->transform.translation = fighter->transform.translation;
        }
    }

    void RunFrame() {
        BringShipsIn();
        fake::state().frameTime = NextFrameTime();
        UpdateFrame();
        BeginDrawing();
        DrawFrame();
        EndDrawing();
        ++played;
        // A random click may land on "QUIT GAME"; the soak has no loop to end.
        quitRequested = false;
        CheckInvariants();
    }

    void LetGoOfEverything() {
        for (int key : {KEY_W, KEY_A, KEY_S, KEY_D, KEY_ENTER, KEY_SPACE}) {
            if (fake::state().keysDown.count(key)) fake::Release(key);
        }
        for (int button : {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT}) {
            if (fake::state().buttonsDown.count(button)) fake::ReleaseButton(button);
        }
    }

    // Clicks at a button's place on screen: pointer there, then a press of its own.
    void ClickAt(Vector2 position) {
        LetGoOfEverything();
        fake::MoveMouse(position);
        RunFrame();
        fake::TapButton(MOUSE_BUTTON_LEFT);
        RunFrame();
        RunFrame();
    }

    void WanderFrames(int count) {
        for (int i = 0; i < count && !HasFailure(); ++i) {
            RandomInput();
            RunFrame();
        }
    }

    // A trip through the menu and the credits, ending with "START GAME". The game has no
    // way back from gameplay to the menu, so the test switches the scene itself.
    void VisitMenuAndCredits() {
        if (currentScene != menu) ChangeScene(menu);
        WanderFrames(std::uniform_int_distribution<int>(1, 120)(rng));
        // Random clicks may already have pressed a button; come back to the menu.
        if (currentScene != menu) ChangeScene(menu);
        ClickAt(Vector2{640.0f, 520.0f});  // "CREDITS"
        EXPECT_EQ(currentScene, credits) << Where();
        if (currentScene == credits) ++coverage.creditVisits;
        WanderFrames(std::uniform_int_distribution<int>(1, 120)(rng));
        if (currentScene == credits) {
            ClickAt(Vector2{640.0f, 300.0f});  // a click anywhere leaves
        } else if (currentScene != menu) {
            ChangeScene(menu);  // a random click left the credits and then pressed a button
        }
        EXPECT_EQ(currentScene, menu) << Where();
        ClickAt(Vector2{640.0f, 450.0f});  // "START GAME"
        EXPECT_EQ(currentScene, gameplay) << Where();
        lastScore = 0;
    }

    void CheckGameplay() {
        const GameplaySession* session = gameplay->stateMachine->gameplaySession.get();
        ASSERT_NE(session, nullptr) << Where();
        const GameplayState* state = gameplay->stateMachine->currentState.get();
        const std::string stateName = state ? state->name : "";
        // A new run starts with a new session; leaving game over marks it too, since a new
        // session may land at the old one's address.
        if (session != lastSession || (lastState == "GameOverState" && stateName != lastState)) {
            lastScore = 0;
            ++runsStarted;
        }
        lastSession = session;
        lastState = stateName;
        if (stateName == "GameOverState") sawGameOver = true;

        EXPECT_GE(session->lives, 0) << Where();
        EXPECT_LE(session->lives, 3) << Where();
        EXPECT_GE(session->score, lastScore) << "score went down, " << Where();
        lastScore = session->score;
        EXPECT_TRUE(std::isfinite(session->survivalTime)) << Where();

        CountThroughCallables();
        auto* fighter = gameplay->FindGameObject<Fighter>("playerFighter");
        size_t particles = 0;
        if (fighter) {
            EXPECT_TRUE(Finite(fighter->transform.translation)) << Where();
            EXPECT_TRUE(std::isfinite(fighter->heading) && std::isfinite(fighter->bank)) << Where();
            EXPECT_TRUE(Finite(fighter->localVelocity)) << Where();
            particles += Count(fighter->smoke.get());
        }
        if (auto* missiles = gameplay->FindGameObject<MissileManager>("MissileManager")) {
            EXPECT_LE(missiles->missiles.size(), 5u) << Where();
            for (const auto& missile : missiles->missiles) {
                EXPECT_TRUE(Finite(missile->transform.translation)) << Where();
                EXPECT_TRUE(std::isfinite(missile->angle) && Finite(missile->direction)) << Where();
            }
            for (const auto& burst : missiles->bursts) particles += Count(burst.get());
        }
        // A single flare and a single ship are held in one pointer each: at most one by
        // construction; what is checked is that they stay sound.
        if (auto* flares = gameplay->FindGameObject<FlareManager>("FlareManager")) {
            if (flares->flare) {
                EXPECT_TRUE(Finite(flares->flare->transform.translation)) << Where();
                EXPECT_TRUE(Finite(flares->flare->velocity)) << Where();
            }
            particles += Count(flares->burst.get());
        }
        if (auto* ships = gameplay->FindGameObject<BossManager>("BossEngage")) {
            if (ships->target) {
                EXPECT_TRUE(Finite(ships->target->transform.translation)) << Where();
                particles += Count(ships->target->smoke.get());
            }
            particles += Count(ships->explosion.get());
        }
        maxParticles = std::max(maxParticles, particles);
        EXPECT_LE(particles, kParticleBound) << Where();
    }

    // Wraps the callables of managers the scene built since the last frame.
    void CountThroughCallables() {
        auto* ships = gameplay->FindGameObject<BossManager>("BossEngage");
        if (ships && ships->onTargetDestroyed &&
            !ships->onTargetDestroyed.target<CountShipDestroyed>()) {
            ships->onTargetDestroyed =
                CountShipDestroyed{ships->onTargetDestroyed, &coverage.shipsDestroyed};
        }
        auto* flares = gameplay->FindGameObject<FlareManager>("FlareManager");
        if (flares && flares->onFlareLaunched &&
            !flares->onFlareLaunched.target<CountFlareLure>()) {
            flares->onFlareLaunched = CountFlareLure{
                flares->onFlareLaunched, gameplay->FindGameObject<MissileManager>("MissileManager"),
                &coverage.flareLures};
        }
    }

    void CheckInvariants() {
        const Camera2D& camera = cameraObject->camera;
        EXPECT_TRUE(Finite(camera.target) && Finite(camera.offset)) << Where();
        EXPECT_TRUE(std::isfinite(camera.rotation) && std::isfinite(camera.zoom)) << Where();
        EXPECT_GT(camera.zoom, 0.0f) << Where();
        EXPECT_TRUE(std::isfinite(cameraObject->targetZoom)) << Where();
        // The camera follows nothing or the gameplay scene's current fighter, whichever
        // scene is showing.
        auto* fighter = gameplay->FindGameObject<Fighter>("playerFighter");
        const Vector3* target = cameraObject->followTarget;
        EXPECT_TRUE(target == nullptr || (fighter && target == &fighter->transform.translation))
            << "camera follows a stale object, " << Where();
        if (currentScene == gameplay) {
            CheckGameplay();
        } else {
            if (currentScene == menu) {
                auto* mainMenu = static_cast<MainMenuScene*>(menu);
                size_t particles = Count(mainMenu->cursorEmitter.get());
                for (const auto& burst : mainMenu->clickBursts) particles += Count(burst.get());
                maxParticles = std::max(maxParticles, particles);
                EXPECT_LE(particles, kParticleBound) << Where();
            }
        }
    }

    unsigned seed = kDefaultSeed;
    long frames = kDefaultFrames;
    long played = 0;
    std::mt19937 rng;
    Scene* menu = nullptr;
    Scene* credits = nullptr;
    GameplayScene* gameplay = nullptr;
    const GameplaySession* lastSession = nullptr;
    std::string lastState;
    int lastScore = 0;
    int runsStarted = 0;
    bool sawGameOver = false;
    size_t maxParticles = 0;
    Coverage coverage;
};

TEST_F(ChaosSoak, ManyRandomRunsKeepTheGameSound) {
    VisitMenuAndCredits();
    while (played < frames && !HasFailure()) {
        RandomInput();
        const bool wasGameOver = lastState == "GameOverState";
        RunFrame();
        if (wasGameOver && currentScene == gameplay && lastState == "PrePlayState") {
            ++coverage.restarts;
        }
        // Between runs, now and then, a trip through the menu and the credits.
        if (wasGameOver && lastState != "GameOverState" && Chance(0.5)) VisitMenuAndCredits();
    }
    std::printf(
        "soak: seed %u, %ld frames, %d runs, at most %zu particles; %d ships destroyed, %d "
        "flare lures, %d restarts, %d credit visits\n",
        seed, played, runsStarted, maxParticles, coverage.shipsDestroyed, coverage.flareLures,
        coverage.restarts, coverage.creditVisits);
    EXPECT_TRUE(sawGameOver || frames < 20000) << "no run ended, " << Where();
    // A full-length soak meets every part of a run; a shorter one asked for by hand may not.
    if (frames >= kDefaultFrames) {
        EXPECT_GT(coverage.shipsDestroyed, 0) << Where();
        EXPECT_GT(coverage.flareLures, 0) << Where();
        EXPECT_GT(coverage.restarts, 0) << Where();
        EXPECT_GT(coverage.creditVisits, 0) << Where();
    }

    ShutdownGame();
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded)
        << "every asset is released once, " << Where();
}

}  // namespace
