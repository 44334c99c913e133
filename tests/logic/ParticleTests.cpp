// Particle emitters: when particles are born, how they fly and shrink, when they die, and
// when a burst is finished. Launch angles are scripted through GetRandomValue.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FakeRaylib.hpp"
#include "effects/Particles.hpp"

namespace {

// Opaque, with a blue part unlike the other two, so the colour test can notice both fading and a
// wrong tint.
constexpr Color kGlow{255, 253, 207, 255};

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        glow = CircleParticle(32.0f, kGlow);
    }

    // Two angle draws per particle: cos of the first gives x, sin of the second gives y.
    static void ScriptAngles(std::vector<int> angles) {
        // Must be called before the particles are born: a pulse draws its angles while it is being
        // constructed, a loop during Update().
        fake::state().randomValues.assign(angles.begin(), angles.end());
    }

    static std::vector<float> DrawnRadii() {
        std::vector<float> radii;
        // Covers the current frame only, because NextFrame() clears the draw calls. For a circle,
        // `size` is the radius.
        for (const auto& circle : fake::DrawsOf("DrawCircleV")) radii.push_back(circle.size);
        return radii;
    }

    CircleParticle glow;
};

TEST_F(ParticleTest, ScriptedAnglesGiveTheLaunchVelocity) {
    struct Case {
        int a, b;
        float speed;
        Vector2 expected;
    };
    // In the last row cos 60 and sin 30 are both 0.5, so a speed of 180 gives 90 on each axis.
    // With 0 and 90 both axes get the full speed, which makes the particle faster than `speed`
    // along the diagonal.
    const Case cases[] = {
        {0, 270, 500.0f, {500.0f, -500.0f}},  // x from the first draw, y from the second
        {0, 90, 500.0f, {500.0f, 500.0f}},    // a square spread, not a circle
        {180, 0, 500.0f, {-500.0f, 0.0f}},
        {60, 30, 180.0f, {90.0f, 90.0f}},
    };
    for (const Case& c : cases) {
        ScriptAngles({c.a, c.b});
        Particle_PulseOnce burst({10, 20}, glow, 1, nullptr, 1.0f, c.speed);
        ASSERT_EQ(burst.particles.size(), 1u);
        const Particle& launched = *burst.particles.front();
        EXPECT_NEAR(launched.velocity.x, c.expected.x, 0.01f) << c.a << ", " << c.b;
        EXPECT_NEAR(launched.velocity.y, c.expected.y, 0.01f) << c.a << ", " << c.b;
        EXPECT_FLOAT_EQ(launched.position.x, 10.0f);
        EXPECT_FLOAT_EQ(launched.position.y, 20.0f);
    }
}

// Whatever the frame time, the last drawn circle still has a radius above 0.
TEST_F(ParticleTest, ParticleIsRemovedInTheUpdateWhereItsAgeReachesItsLifetime) {
    struct Case {
        float frameTime;
        int updatesToDie;
    };
    // The pulse below lives for its default of one second. At 0.3 s a frame its age runs 0.3, 0.6,
    // 0.9, 1.2, so the fourth update removes it; at 2 s the first one does.
    const Case cases[] = {{0.25f, 4}, {0.3f, 4}, {0.5f, 2}, {2.0f, 1}};
    for (const Case& c : cases) {
        fake::Reset();
        fake::state().frameTime = c.frameTime;
        Particle_PulseOnce burst({0, 0}, glow, 1, nullptr);
        int updates = 0;
        std::vector<float> radii;
        // The cap ends the loop even if the particle does not die, so a failure shows as a wrong
        // count and not as a hang.
        while (!burst.particles.empty() && updates < 100) {
            burst.Update();
            ++updates;
            burst.Draw();
            for (float radius : DrawnRadii()) radii.push_back(radius);
            fake::NextFrame();
        }
        EXPECT_EQ(updates, c.updatesToDie) << c.frameTime;
        // The update that removes the particle comes before the draw, so the last round draws
        // nothing: four updates give three circles, and a single update gives none.
        EXPECT_EQ(radii.size(), static_cast<size_t>(c.updatesToDie - 1)) << c.frameTime;
        for (float radius : radii) EXPECT_GT(radius, 0.0f) << c.frameTime;
        EXPECT_TRUE(burst.IsFinished());
    }
}

TEST_F(ParticleTest, CircleShrinksWithAgeButKeepsItsColour) {
    fake::state().frameTime = 0.25f;
    Particle_PulseOnce burst({0, 0}, glow, 1, nullptr);

    burst.Update();
    burst.Draw();

    const auto circles = fake::DrawsOf("DrawCircleV");
    ASSERT_EQ(circles.size(), 1u);
    // A quarter of the one-second lifetime has passed, so three quarters of the radius are left:
    // 24 of 32.
    EXPECT_FLOAT_EQ(circles[0].size, 32.0f * 0.75f);
    EXPECT_EQ(circles[0].color.a, 255);
    EXPECT_EQ(circles[0].color.b, 207);
}

TEST_F(ParticleTest, NewbornParticlesMoveInTheFrameTheyAreBorn) {
    ScriptAngles({0, 90});
    Particle_Loop glowTrail({100, 100}, glow, 0.1f, 1, nullptr);
    // Setting the speed after construction works for a loop, because its particles are launched in
    // Update(). A pulse has launched its own by then.
    glowTrail.speed = 60.0f;

    glowTrail.Update();

    ASSERT_EQ(glowTrail.particles.size(), 1u);
    const Particle& newborn = *glowTrail.particles.front();
    // One frame of a sixtieth at speed 60 moves the particle by 1. Damping comes after the move:
    // the step uses the full 60, and only then does the velocity drop to 57.6.
    EXPECT_NEAR(newborn.position.x, 101.0f, 1e-3f);
    EXPECT_NEAR(newborn.position.y, 101.0f, 1e-3f);
    EXPECT_NEAR(newborn.velocity.x, 60.0f * 0.96f, 1e-3f);
    EXPECT_NEAR(newborn.age, 1.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(newborn.scale, 1.0f - 1.0f / 60.0f, 1e-6f);
}

TEST_F(ParticleTest, LoopEmitsOneBurstAtMostPerFrameWithoutCatchingUp) {
    Particle_Loop smoke({0, 0}, glow, 0.2f, 3, nullptr);
    // Long enough that nothing dies during the two updates, so the count shows births alone.
    smoke.lifetime = 100.0f;
    fake::state().frameTime = 1.0f;

    smoke.Update();
    smoke.Update();

    // Each one-second frame spans five intervals of 0.2 s but releases one burst of three, so two
    // updates give six. The countdown then starts again at the full interval and the time overrun
    // is dropped.
    EXPECT_EQ(smoke.particles.size(), 6u);
    EXPECT_FLOAT_EQ(smoke.spawnTimer, 0.2f);
}

TEST_F(ParticleTest, SwitchedOffLoopKeepsItsParticlesUntilTheyDieAndResumesItsCountdown) {
    // An eighth of a second is exact in binary, as are the interval and the lifetime, so the ages
    // and the countdown meet their limits without rounding.
    fake::state().frameTime = 0.125f;
    Particle_Loop smoke({0, 0}, glow, 0.5f, 2, nullptr);
    smoke.lifetime = 0.5f;
    smoke.Update();  // first burst at once; next one in 0.5 s
    smoke.Update();
    smoke.emitting = false;

    std::vector<size_t> drawnWhileOff;
    for (int frame = 0; frame < 3; ++frame) {
        smoke.Update();
        smoke.Draw();
        drawnWhileOff.push_back(fake::DrawsOf("DrawCircleV").size());
        fake::NextFrame();
    }
    // The particles were 0.25 s old when the loop was switched off. The first update takes them to
    // 0.375 s, still drawn; the second to 0.5 s, their lifetime, which removes them.
    EXPECT_EQ(drawnWhileOff, (std::vector<size_t>{2, 0, 0}));
    EXPECT_TRUE(smoke.IsFinished());

    // 0.375 s were left on the countdown: three more updates of 0.125 s.
    smoke.emitting = true;
    smoke.Update();
    smoke.Update();
    EXPECT_TRUE(smoke.particles.empty());
    smoke.Update();
    EXPECT_EQ(smoke.particles.size(), 2u);
}

TEST_F(ParticleTest, LoopSwitchedOffBeforeItsFirstUpdateEmitsAsSoonAsItIsSwitchedOn) {
    Particle_Loop smoke({0, 0}, glow, 0.2f, 1, nullptr);
    smoke.emitting = false;
    // Half a second in all, more than the interval, yet no burst is stored up: the countdown
    // stands still while the loop is off.
    for (int frame = 0; frame < 30; ++frame) smoke.Update();
    EXPECT_TRUE(smoke.particles.empty());

    smoke.emitting = true;
    smoke.Update();
    EXPECT_EQ(smoke.particles.size(), 1u);
}

TEST_F(ParticleTest, FollowingEmitterSpawnsWhereTheFollowedObjectIsThisFrame) {
    Vector3 fighter{300.0f, -200.0f, 0.0f};
    // The emitter keeps the address of the followed object, so `fighter` is declared first and
    // outlives it. The ten-second interval holds back a second burst, and a speed of 0 leaves the
    // particle at its birthplace.
    Particle_Loop smoke({0, 0}, glow, 10.0f, 1, &fighter);
    smoke.speed = 0.0f;

    smoke.Update();
    ASSERT_EQ(smoke.particles.size(), 1u);
    EXPECT_FLOAT_EQ(smoke.particles.front()->position.x, 300.0f);
    EXPECT_FLOAT_EQ(smoke.particles.front()->position.y, -200.0f);

    // The emitter moves on with the fighter; particles already out stay where they were.
    fighter = Vector3{350.0f, -250.0f, 0.0f};
    smoke.Update();
    EXPECT_FLOAT_EQ(smoke.transform.translation.x, 350.0f);
    EXPECT_FLOAT_EQ(smoke.transform.translation.y, -250.0f);
    EXPECT_FLOAT_EQ(smoke.particles.front()->position.x, 300.0f);
}

TEST_F(ParticleTest, EmptyPulseIsFinishedAfterItsFirstUpdate) {
    for (int count : {0, -3}) {
        Particle_PulseOnce burst({0, 0}, glow, count, nullptr);
        EXPECT_TRUE(burst.particles.empty());
        // No particles is not enough to be finished: it takes an update to notice, even for a
        // pulse that was empty from the start.
        EXPECT_FALSE(burst.IsFinished()) << count;
        burst.Update();
        EXPECT_TRUE(burst.IsFinished()) << count;
    }
}

// The missile explosion: 0.6 s and speed 180, fixed when the burst is made.
TEST_F(ParticleTest, PulseKeepsTheLifetimeAndSpeedItWasBuiltWith) {
    ScriptAngles({0, 90});
    fake::state().frameTime = 0.2f;
    Particle_PulseOnce explosion({0, 0}, glow, 1, nullptr, 0.6f, 180.0f);
    // Neither assignment may reach the particle, which already carries its own lifetime and
    // velocity from construction.
    explosion.lifetime = 5.0f;
    explosion.speed = 999.0f;

    const Particle& particle = *explosion.particles.front();
    EXPECT_FLOAT_EQ(particle.lifetime, 0.6f);
    EXPECT_NEAR(particle.velocity.y, 180.0f, 0.01f);

    int updates = 0;
    while (!explosion.IsFinished() && updates < 100) {
        explosion.Update();
        ++updates;
    }
    // The age goes 0.2, 0.4, 0.6 and the third update ends the burst. Had the later lifetime of 5
    // s counted, it would have taken 25.
    EXPECT_EQ(updates, 3);
}

// Speeds are per second and the damping is 4 % per sixtieth of a second, so a particle is
// in nearly the same place after one second at any frame rate.
TEST_F(ParticleTest, ParticleMotionIsTheSameAtAnyFrameRate) {
    struct After {
        Vector2 position, velocity;
    };
    auto flyOneSecond = [this](int fps) {
        fake::Reset();
        fake::state().frameTime = 1.0f / static_cast<float>(fps);
        ScriptAngles({0, 90});
        // The lifetime of ten seconds keeps the particle alive for the whole flight; front() below
        // needs it to be there.
        Particle_PulseOnce burst({0, 0}, glow, 1, nullptr, 10.0f);
        for (int frame = 0; frame < fps; ++frame) burst.Update();
        const Particle& particle = *burst.particles.front();
        return After{particle.position, particle.velocity};
    };

    const After at60 = flyOneSecond(60);
    // Sixty frames of 4 % damping leave about 43 of the 500.
    EXPECT_NEAR(at60.velocity.x, 500.0f * std::pow(0.96f, 60.0f), 0.01f);
    for (int fps : {30, 144}) {
        const After other = flyOneSecond(fps);
        EXPECT_NEAR(other.velocity.x, at60.velocity.x, 0.01f * at60.velocity.x) << fps;
        EXPECT_NEAR(other.velocity.y, at60.velocity.y, 0.01f * at60.velocity.y) << fps;
        // Position gets a wider margin than velocity, 5 % against 1 %, because each frame moves
        // the particle at the speed it had at the start of the frame, and longer frames overshoot
        // a little more.
        EXPECT_NEAR(other.position.x, at60.position.x, 0.05f * at60.position.x) << fps;
        EXPECT_NEAR(other.position.y, at60.position.y, 0.05f * at60.position.y) << fps;
    }
}

TEST_F(ParticleTest, CustomBehaviourReplacesTheBuiltInMotionAndMustAgeItsParticle) {
    Particle_PulseOnce burst({0, 0}, glow, 1, nullptr);
    burst.useDefaultBehavior = false;
    std::vector<float> progresses;
    // Progress is age divided by lifetime, taken before the call. Adding 0.5 each time to a
    // one-second life gives 0 and then 0.5, and the age of 1 after the second call removes the
    // particle. Without that line it would not age at all.
    burst.particleBehavior = [&](Particle& particle, float progress) {
        progresses.push_back(progress);
        particle.age += 0.5f;
    };
    const Vector2 start = burst.particles.front()->position;

    burst.Update();
    EXPECT_FLOAT_EQ(burst.particles.front()->position.x, start.x);
    burst.Update();

    EXPECT_EQ(progresses, (std::vector<float>{0.0f, 0.5f}));
    EXPECT_TRUE(burst.particles.empty());
}

}  // namespace
