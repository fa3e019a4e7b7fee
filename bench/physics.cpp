// One physics step with N transform-moved trigger projectiles against 200 enemies, in the engine
// (Physics2D inside World::Tick) and in a bare Box2D world holding the same bodies, stepped side
// by side. Prints ms per step, the ratio engine / bare Box2D, and the engine's heap allocations
// per step.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/RunTimes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace {

// Counts the hits an enemy or a projectile hears; stays reach it too (a no-op).
class HitCounter : public engine::Behaviour {
    ENGINE_OBJECT(HitCounter)
public:
    void OnTriggerEnter2D(engine::Collider2D&) override { ++hits; }
    static inline long long hits = 0;
};

} // namespace

ENGINE_REFLECT(HitCounter, engine::Behaviour, r) {}

namespace {

constexpr int kEnemies = 200;
constexpr float kWidth = 9;
constexpr float kHeight = 16;
constexpr float kShotRadius = 0.1f;
constexpr float kEnemyRadius = 0.3f;
constexpr float kShotSpeed = 10;
constexpr float kDt = 0.02f;
constexpr int kEnemyLayer = 9;
constexpr int kShotLayer = 11;

struct Layout {
    std::vector<b2Vec2> enemies;
    std::vector<b2Vec2> shots;
};

// The same scene for both worlds: enemies spread over the upper screen, shots everywhere.
Layout MakeLayout(int shots) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(-kWidth / 2, kWidth / 2);
    std::uniform_real_distribution<float> y(0, kHeight);
    Layout layout;
    for (int i = 0; i < kEnemies; ++i)
        layout.enemies.push_back({x(rng), kHeight / 2 + y(rng) / 2});
    for (int i = 0; i < shots; ++i)
        layout.shots.push_back({x(rng), y(rng)});
    return layout;
}

float Advance(float y) {
    y += kShotSpeed * kDt;
    return y > kHeight ? y - kHeight : y;
}

struct Totals {
    long long hits = 0;
    long long steps = 0;
    long long allocations = 0;
};
std::map<std::string, Totals> gTotals;

void BM_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Layout layout = MakeLayout(n);
    engine::World world;
    engine::ProjectSettings& settings = world.settings();
    settings.SetLayerName(kEnemyLayer, "Enemy");
    settings.SetLayerName(kShotLayer, "PlayerProjectile");
    for (int a = 0; a < engine::ProjectSettings::kLayerCount; ++a)
        for (int b = a; b < engine::ProjectSettings::kLayerCount; ++b)
            settings.IgnoreLayerCollision(a, b, !(a == kEnemyLayer && b == kShotLayer));
    engine::Physics2D::Install(world);
    auto spawn = [&](const char* name, b2Vec2 at, float radius, int layer) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* c = o->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(true);
        o->AddComponent<HitCounter>();
        return &o->transform();
    };
    for (b2Vec2 p : layout.enemies)
        spawn("Enemy", p, kEnemyRadius, kEnemyLayer);
    std::vector<engine::Transform*> shots;
    for (b2Vec2 p : layout.shots)
        shots.push_back(spawn("Shot", p, kShotRadius, kShotLayer));
    world.time().fixedDeltaTime = kDt;

    auto step = [&] {
        for (engine::Transform* t : shots) {
            glm::vec3 p = t->localPosition();
            p.y = Advance(p.y);
            t->SetLocalPosition(p);
        }
        world.Tick(kDt);
    };
    for (int i = 0; i < 100; ++i)
        step(); // warm up: every pool at its working size
    HitCounter::hits = 0;
    const long long allocationsBefore = bench::allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    const long long allocations = bench::allocations.load() - allocationsBefore;
    Totals& t = gTotals["engine/" + std::to_string(n)];
    t.hits += HitCounter::hits;
    t.steps += steps;
    t.allocations += allocations;
    state.counters["contacts"] = static_cast<double>(engine::Physics2D::Get()->contactCount());
}

class CountingListener final : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++hits; }
    long long hits = 0;
};

// moveBySetTransform: the engine's workload (poses set from outside every step); otherwise
// Box2D integrates the shots' velocities itself, its most favourable setup.
void BareBox2D(benchmark::State& state, bool moveBySetTransform) {
    const int n = static_cast<int>(state.range(0));
    const Layout layout = MakeLayout(n);
    b2World world(b2Vec2(0, 0));
    CountingListener listener;
    world.SetContactListener(&listener);
    constexpr std::uint16_t kEnemyBit = 1, kShotBit = 2;
    auto spawn = [&](b2Vec2 at, float radius, b2BodyType type, std::uint16_t category,
                     std::uint16_t mask) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        def.allowSleep = false; // a sleeping shot would stop reporting contacts
        if (type == b2_dynamicBody && !moveBySetTransform)
            def.linearVelocity = {0, kShotSpeed};
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.isSensor = true;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = mask;
        body->CreateFixture(&fixture);
        return body;
    };
    for (b2Vec2 p : layout.enemies)
        spawn(p, kEnemyRadius, b2_staticBody, kEnemyBit, kShotBit);
    std::vector<b2Body*> shots;
    for (b2Vec2 p : layout.shots)
        shots.push_back(spawn(p, kShotRadius, b2_dynamicBody, kShotBit, kEnemyBit));

    auto step = [&] {
        if (moveBySetTransform) {
            for (b2Body* b : shots) {
                const b2Vec2 p = b->GetPosition();
                b->SetTransform({p.x, Advance(p.y)}, 0);
            }
        } else {
            for (b2Body* b : shots)
                if (b->GetPosition().y > kHeight)
                    b->SetTransform({b->GetPosition().x, 0}, 0);
        }
        world.Step(kDt, 8, 3);
    };
    for (int i = 0; i < 100; ++i)
        step();
    listener.hits = 0;
    long long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    Totals& t = gTotals[(moveBySetTransform ? "bare/" : "bareVelocity/") + std::to_string(n)];
    t.hits += listener.hits;
    t.steps += steps;
    state.counters["contacts"] = static_cast<double>(world.GetContactCount());
}

void BM_BareBox2D(benchmark::State& state) {
    BareBox2D(state, true);
}
void BM_BareBox2DVelocity(benchmark::State& state) {
    BareBox2D(state, false);
}

BENCHMARK(BM_Engine)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBox2D)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBox2DVelocity)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RunTimesReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\nOne physics step, N trigger projectiles moved every step, %d enemies\n",
                kEnemies);
    std::printf("%8s %12s %12s %8s %14s %16s %14s\n", "N", "engine ms", "Box2D ms", "ratio",
                "Box2D vel. ms", "allocs / steps", "hits/step");
    for (const int n : {1000, 5000, 10000}) {
        const std::string key = "/" + std::to_string(n);
        const auto get = [&](const char* name) {
            return reporter.Of(std::string(name) + key); // in the run's unit: ms
        };
        const double ours = get("BM_Engine");
        const double bare = get("BM_BareBox2D");
        const double velocity = get("BM_BareBox2DVelocity");
        if (ours == 0 && bare == 0)
            continue;
        const Totals& e = gTotals["engine" + key];
        const Totals& b = gTotals["bare" + key];
        std::printf("%8d %12.3f %12.3f %8.2f %14.3f %8lld / %-6lld %6.1f / %-6.1f\n", n, ours,
                    bare, bare > 0 ? ours / bare : 0.0, velocity, e.allocations, e.steps,
                    e.steps ? static_cast<double>(e.hits) / e.steps / 2 : 0.0,
                    b.steps ? static_cast<double>(b.hits) / b.steps : 0.0);
    }
    std::printf("ratio = engine / Box2D with the same SetTransform moves; 'Box2D vel.' lets Box2D\n"
                "integrate the shots itself. allocs / steps = engine heap allocations during the timed\n"
                "steps after warm-up. hits/step = new contacts per step, engine / Box2D (a sanity\n"
                "check).\n");
    return 0;
}
