// Particle systems on a driven clock: how many particles exist when, and the life cycle of
// play, stop and the stop action.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Frames of exactly 1/50 s, so emission times land on frame boundaries.
constexpr double kDt = 0.02;

// Tests take a system from Add, set the fields they need, wake its object and then call Play or
// Emit, unless waking is itself meant to start it. Run moves the clock on in fixed frames, and the
// particle counts are read between those runs. Add leaves the object inactive, so waking it is the
// test's own step and has to come after the configuration.
class RenderParticles : public ::testing::Test {
protected:
    // A system that emits nothing by itself until a test configures it; particles live long
    // unless the test says otherwise.
    ParticleSystem& Add(bool playOnAwake = false) {
        GameObject* object = tw->CreateGameObject("Effect");
        // Configured before it goes live, as data would be.
        object->SetActive(false);
        auto* ps = object->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        // With no rate, and with a lifetime and duration far beyond the few seconds a test runs,
        // no particle is born, dies or sees the cycle wrap unless a test asks for it. The exact
        // counts below depend on that.
        ps->rateOverTime = 0;
        ps->startLifetime = 100;
        ps->duration = 100;
        return *ps;
    }
    // The 0.5 rounds to the nearest frame instead of cutting off: 0.3 s gives 15 frames even if
    // the division lands just under 15.
    void Run(double seconds) { tw.Frames(static_cast<int>(seconds / kDt + 0.5), kDt); }

    TestWorld tw;
};

TEST_F(RenderParticles, EmissionFollowsTheRateAndTheBursts) {
    ParticleSystem& ps = Add();
    ps.rateOverTime = 10;
    // The second burst fires three times, 0.1 s apart, so it adds 6 particles in total and not 2.
    ps.bursts = {{.time = 0.5f, .count = 5},
                 {.time = 1.0f, .count = 2, .cycles = 3, .interval = 0.1f}};
    ps.gameObject().SetActive(true);
    ps.Play();

    struct Expect {
        double at;
        int count;
    };
    // Rate: one per 0.1 s; the burst of 5 at 0.5 s; bursts of 2 at 1.0, 1.1 and 1.2 s.
    const std::vector<Expect> table{{0.3, 3},   {0.48, 4},  {0.52, 10}, {0.98, 14},
                                    {1.02, 17}, {1.12, 20}, {1.3, 24},  {2.0, 31}};
    double now = 0;
    // One system lives through the whole table, so a row runs just the time since the row before
    // it, and the rows must stay in ascending order. At 1.12 s the count is 11 from the rate, 5
    // from the first burst and 2 × 2 from the second, which makes 20.
    for (const Expect& e : table) {
        Run(e.at - now);
        now = e.at;
        EXPECT_EQ(ps.particleCount(), e.count) << "at " << e.at << " s";
    }
}

TEST_F(RenderParticles, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& ps = Add();
    // 0.45 s falls between two births, so no birth and death compete for the same frame. At 0.5 s
    // the particles born at 0.1 to 0.5 s are all alive, as the oldest dies at 0.55 s. At 1.5 s
    // those born at 1.1 to 1.5 s are left.
    ps.startLifetime = 0.45f;
    ps.rateOverTime = 10;
    ps.gameObject().SetActive(true);
    ps.Play();
    Run(0.5);
    EXPECT_EQ(ps.particleCount(), 5);
    // From now on one is born and one dies every 0.1 s.
    Run(1.0);
    EXPECT_EQ(ps.particleCount(), 5);
    for (const Particle& p : ps.particles())
        EXPECT_LT(p.age, 0.45f);
}

TEST_F(RenderParticles, LoopingRestartsTheCycleAndItsBursts) {
    ParticleSystem& ps = Add();
    // Looping is not set here, so the test relies on it being the default.
    ps.duration = 1;
    ps.bursts = {{.time = 0.0f, .count = 3}};
    ps.gameObject().SetActive(true);
    ps.Play();
    Run(0.1);
    EXPECT_EQ(ps.particleCount(), 3);
    Run(1.0);
    // The clock stands at 1.1 s, 0.1 s into the second cycle. The burst has fired again, and the
    // first three particles outlive the cycle, so 3 + 3 remain.
    EXPECT_EQ(ps.particleCount(), 6);
    EXPECT_NEAR(ps.time(), 0.1f, 1e-4f);
    EXPECT_TRUE(ps.isEmitting());
}

TEST_F(RenderParticles, AOneShotSystemPlaysUntilItsLastParticleDiesThenActs) {
    ParticleSystem& ps = Add();
    ps.looping = false;
    ps.duration = 0.5f;
    ps.startLifetime = 0.7f;
    ps.bursts = {{.time = 0.0f, .count = 4}};
    ps.stopAction = ParticleStopAction::Destroy;
    // The Ref turns false when its object is destroyed. The plain reference ps cannot tell, and
    // must not be used once the stop action has run.
    Ref<GameObject> object = &ps.gameObject();
    ps.gameObject().SetActive(true);
    ps.Play();

    Run(0.3);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_EQ(ps.particleCount(), 4);
    Run(0.3); // past the duration: emission is over, the particles live on
    // An assertion and not an expectation, because the lines after it use ps, which lives on this
    // object.
    ASSERT_TRUE(object);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 4);
    Run(0.2); // they die at 0.72 s
    EXPECT_FALSE(object) << "the stop action destroys the object";
}

TEST_F(RenderParticles, StopEndsEmissionButNotTheParticlesAndEmitWorksAnyway) {
    ParticleSystem& ps = Add();
    ps.rateOverTime = 10;
    ps.startLifetime = 0.5f;
    ps.gameObject().SetActive(true);
    ps.Play();
    Run(0.3);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isStopped()) << "particles are still alive";
    // No particle may be born after Stop, so from here the count can fall but not rise. The last
    // possible birth is at 0.3 s and dies at 0.8 s, before the check at 0.9 s.
    const int alive = ps.particleCount();
    Run(0.2);
    EXPECT_LE(ps.particleCount(), alive);
    Run(0.4);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());

    // Emit adds its particles at once, without a frame and without the system playing.
    ps.Emit(7);
    EXPECT_EQ(ps.particleCount(), 7);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);

    // Play on a playing system restarts nothing.
    ps.Play();
    Run(0.25);
    // No frame runs between this reading and the next one, so a difference could come from the
    // second Play alone.
    const float time = ps.time();
    ps.Play();
    EXPECT_FLOAT_EQ(ps.time(), time);
}

TEST_F(RenderParticles, MaxParticlesCapsEveryWayOfEmitting) {
    ParticleSystem& ps = Add();
    ps.maxParticles = 8;
    ps.bursts = {{.time = 0.0f, .count = 5}};
    // Uncapped, one second would give 5 + 50 particles, and none of them dies within the test.
    ps.rateOverTime = 50;
    ps.gameObject().SetActive(true);
    ps.Play();
    Run(1.0);
    EXPECT_EQ(ps.particleCount(), 8);
    ps.Emit(3);
    EXPECT_EQ(ps.particleCount(), 8);
}

TEST_F(RenderParticles, PlayOnAwakeStartsFreshEachTimeTheObjectWakes) {
    ParticleSystem& ps = Add(true);
    ps.bursts = {{.time = 0.0f, .count = 2}};
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    Run(0.1);
    EXPECT_EQ(ps.particleCount(), 2);
    // The two particles would live for 100 s, so a count of 2 after waking again shows both that
    // the old ones were removed and that the burst at time 0 fired anew. Leftovers would make it
    // 4.
    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);
    Run(0.1);
    EXPECT_EQ(ps.particleCount(), 2) << "pooled effects replay without leftovers";
}

TEST_F(RenderParticles, TimeScaleFreezesScaledSystemsOnly) {
    ParticleSystem& scaled = Add();
    ParticleSystem& unscaled = Add();
    unscaled.useUnscaledTime = true;
    for (ParticleSystem* ps : {&scaled, &unscaled}) {
        ps->rateOverTime = 10;
        ps->gameObject().SetActive(true);
        ps->Play();
    }
    // Scaled time now stands still while frames go on, so the unscaled system still gets its ten
    // births in one second.
    tw->time().timeScale = 0;
    Run(1.0);
    EXPECT_EQ(scaled.particleCount(), 0);
    EXPECT_EQ(unscaled.particleCount(), 10);
}

TEST_F(RenderParticles, ShapesAndSpacesPlaceParticles) {
    ParticleSystem& ps = Add();
    ps.shape.type = ParticleShapeType::Circle;
    ps.shape.radius = 2;
    ps.startSpeed = 1;
    // Positions are then world coordinates, which is why they are compared with the emitter's
    // place at (10, 0).
    ps.simulationSpace = ParticleSimulationSpace::World;
    ps.transform().SetPosition({10, 0, 0});
    ps.gameObject().SetActive(true);
    ps.Emit(50);
    for (const Particle& p : ps.particles()) {
        EXPECT_LE(glm::distance(glm::vec2(p.position), glm::vec2(10, 0)), 2.0f + 1e-4f);
        // Outward from the centre.
        EXPECT_GE(glm::dot(glm::vec2(p.velocity), glm::vec2(p.position) - glm::vec2(10, 0)),
                  -1e-4f);
    }
    // World-space particles stay behind when the emitter moves.
    const glm::vec3 before = ps.particles()[0].position;
    ps.transform().SetPosition({0, 0, 0});
    EXPECT_EQ(ps.particles()[0].position, before);

    ParticleSystem& cone = Add();
    cone.shape = {.type = ParticleShapeType::Cone, .angle = 10, .radius = 0};
    cone.startSpeed = 2;
    cone.gravityModifier = 1;
    cone.gameObject().SetActive(true);
    // The directions are checked before a frame runs, since gravity would already have changed the
    // velocities. At speed 2 and 10 degrees the upward part is at least about 1.97.
    cone.Emit(30);
    for (const Particle& p : cone.particles()) {
        // Up the object's y axis, within 10 degrees.
        EXPECT_GT(p.velocity.y, 2.0f * std::cos(glm::radians(10.0f)) - 1e-4f);
    }
    Run(0.5);
    // Gravity pulls world-down.
    for (const Particle& p : cone.particles())
        EXPECT_LT(p.velocity.y, 2.0f - 4.0f);
}

TEST_F(RenderParticles, TheSameSeedGivesTheSameParticles) {
    // Each call builds its own world, so the seed is the one thing that differs between calls. The
    // positions are copied out because the particles go away with the world.
    const auto positions = [](std::uint64_t seed) {
        TestWorld world(seed);
        GameObject* object = world->CreateGameObject("Effect");
        auto* ps = object->AddComponent<ParticleSystem>();
        ps->startSpeed = {1, 3};
        ps->shape.type = ParticleShapeType::Circle;
        world.Frames(30, kDt);
        std::vector<glm::vec3> out;
        for (const Particle& p : ps->particles())
            out.push_back(p.position);
        return out;
    };
    const auto a = positions(7);
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, positions(7));
    EXPECT_NE(a, positions(8));
}

} // namespace

} // namespace engine::test
