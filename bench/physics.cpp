// One physics step with N transform-moved trigger projectiles against 200 enemies and a fighter:
// (a) a bare Box2D world holding the same bodies as sensors, (b) the engine's trigger layer
// (Physics2D inside World::Tick), (c) the game's step as far as it exists: shots dealing damage
// through DamageOnColide to GamePlayObjectBase targets, shots that hit going back to their pool.
// Prints ms per step, the ratios to (a), and the engine's heap allocations per step.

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
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/DamageOnColide.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/pool/IPoolableObject.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"

namespace {

// Counts the hits an enemy or a projectile hears; stays reach it too (a no-op).
class HitCounter : public engine::Behaviour {
    ENGINE_OBJECT(HitCounter)
public:
    void OnTriggerEnter2D(engine::Collider2D&) override { ++hits; }
    static inline long long hits = 0;
};

// A pooled shot: goes back to its pool on its first hit; the bench takes it out again.
class PooledShot : public engine::Behaviour, public Vexa::IPoolableObject {
    ENGINE_OBJECT(PooledShot)
public:
    bool PoolingEnabled() const override { return true; }
    void SetPoolingEnabled(bool) override {}
    Vexa::ObjectPool* GetPool() const override { return pool_.get(); }
    void SetPool(std::shared_ptr<Vexa::ObjectPool> pool) override { pool_ = std::move(pool); }
    void OnTriggerEnter2D(engine::Collider2D&) override {
        ++hits;
        spent = true;
    }
    bool spent = false;
    static inline long long hits = 0;

private:
    std::shared_ptr<Vexa::ObjectPool> pool_;
};

} // namespace

ENGINE_REFLECT(HitCounter, engine::Behaviour, r) {}
ENGINE_REFLECT(PooledShot, engine::Behaviour, r) {}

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
constexpr int kFighterLayer = 8;
constexpr float kFighterRadius = 0.4f;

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

// Shots meet enemies, enemies meet the fighter, nothing else meets anything.
void InstallPhysics(engine::World& world) {
    engine::ProjectSettings& settings = world.settings();
    settings.SetLayerName(kFighterLayer, "Player");
    settings.SetLayerName(kEnemyLayer, "Enemy");
    settings.SetLayerName(kShotLayer, "PlayerProjectile");
    for (int a = 0; a < engine::ProjectSettings::kLayerCount; ++a)
        for (int b = a; b < engine::ProjectSettings::kLayerCount; ++b)
            settings.IgnoreLayerCollision(a, b,
                                          !(a == kFighterLayer && b == kEnemyLayer) &&
                                              !(a == kEnemyLayer && b == kShotLayer));
    engine::Physics2D::Install(world);
}

void BM_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Layout layout = MakeLayout(n);
    engine::World world;
    InstallPhysics(world);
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
    spawn("Fighter", {0, 1}, kFighterRadius, kFighterLayer);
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

// The game's step as far as the game has it: DamageOnColide on every shot (enter and stay),
// GamePlayObjectBase on every enemy (circles and boxes) and on the fighter, and shots that hit
// going back to their pool, taken out again at the bottom of the screen.
void BM_Whole(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Layout layout = MakeLayout(n);
    engine::World world;
    InstallPhysics(world);

    auto target = [&](const char* name, b2Vec2 at, int layer) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* hp = o->AddComponent<Vexa::GamePlayObjectBase>();
        hp->initialHP = Vexa::FzFloatExprValue{1e12f}; // never dies: every step is alike
        hp->maxHP = Vexa::FzFloatExprValue{1e12f};
        return o;
    };
    for (std::size_t i = 0; i < layout.enemies.size(); ++i) {
        engine::GameObject* o = target("Enemy", layout.enemies[i], kEnemyLayer);
        if (i % 2 == 0) {
            auto* c = o->AddComponent<engine::CircleCollider2D>();
            c->SetRadius(kEnemyRadius);
            c->SetIsTrigger(true);
        } else {
            auto* c = o->AddComponent<engine::BoxCollider2D>();
            c->SetSize({2 * kEnemyRadius, 2 * kEnemyRadius});
            c->SetIsTrigger(true);
        }
    }
    {
        engine::GameObject* fighter = target("Fighter", {0, 1}, kFighterLayer);
        auto* c = fighter->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(kFighterRadius);
        c->SetIsTrigger(true);
    }

    auto tmpl = world.CreateDetached("Shot");
    tmpl->SetLayer(kShotLayer);
    auto* collider = tmpl->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(kShotRadius);
    collider->SetIsTrigger(true);
    tmpl->AddComponent<Vexa::DamageOnColide>()->damageInfo.baseDamage =
        Vexa::FzFloatExprValue{1.0f};
    tmpl->AddComponent<PooledShot>();
    auto* manager = world.CreateGameObject("GameManager")->AddComponent<Vexa::ObjectPoolManager>();
    std::shared_ptr<Vexa::ObjectPool> pool = manager->GetPool(tmpl.get());
    pool->PreAlloc(n + n / 2);
    const glm::quat upright(1, 0, 0, 0);
    std::vector<engine::GameObject*> shots;
    for (b2Vec2 p : layout.shots)
        shots.push_back(pool->GetObjectFromPool({p.x, p.y, 0}, upright));
    world.time().fixedDeltaTime = kDt;

    long long returned = 0;
    auto step = [&] {
        for (engine::GameObject* o : shots) {
            engine::Transform& t = o->transform();
            glm::vec3 p = t.localPosition();
            p.y = Advance(p.y);
            t.SetLocalPosition(p);
        }
        world.Tick(kDt);
        for (engine::GameObject*& o : shots) {
            auto* shot = o->GetComponent<PooledShot>();
            if (!shot->spent)
                continue;
            shot->spent = false;
            const glm::vec3 at = o->transform().position();
            pool->ReturnObjectToPool(o);
            o = pool->GetObjectFromPool({at.x, 0, 0}, upright);
            ++returned;
        }
    };
    for (int i = 0; i < 100; ++i)
        step();
    PooledShot::hits = 0;
    returned = 0;
    const long long allocationsBefore = bench::allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    Totals& t = gTotals["whole/" + std::to_string(n)];
    t.allocations += bench::allocations.load() - allocationsBefore;
    t.hits += returned;
    t.steps += steps;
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
    constexpr std::uint16_t kEnemyBit = 1, kShotBit = 2, kFighterBit = 4;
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
        spawn(p, kEnemyRadius, b2_staticBody, kEnemyBit, kShotBit | kFighterBit);
    spawn({0, 1}, kFighterRadius, b2_dynamicBody, kFighterBit, kEnemyBit);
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
BENCHMARK(BM_Whole)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBox2DVelocity)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Medians of interleaved repetitions unless the command line chooses: a busy machine slows
    // whichever run it meets, and interleaving spreads that over all of them.
    std::vector<char*> args(argv, argv + argc);
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::string(argv[i]).starts_with("--benchmark_repetitions");
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (!chosen) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
        args.push_back(aggregates.data());
    }
    int count = static_cast<int>(args.size());
    bench::RunTimesReporter reporter;
    if (!bench::RunBenchmarks(count, args.data(), reporter))
        return 1;

    std::printf(
        "\nOne physics step, N trigger projectiles moved every step, %d enemies, a fighter\n",
        kEnemies);
    std::printf("%8s %10s %10s %10s %8s %8s %16s %16s %12s\n", "N", "(a) ms", "(b) ms", "(c) ms",
                "b/a", "c/a", "allocs b/steps", "allocs c/steps", "hits b/a");
    for (const int n : {1000, 5000, 10000}) {
        const std::string key = "/" + std::to_string(n);
        const double bare = reporter.Of("BM_BareBox2D" + key); // in the run's unit: ms
        const double trigger = reporter.Of("BM_Engine" + key);
        const double whole = reporter.Of("BM_Whole" + key);
        if (bare == 0)
            continue;
        const Totals& e = gTotals["engine" + key];
        const Totals& w = gTotals["whole" + key];
        const Totals& b = gTotals["bare" + key];
        std::printf("%8d %10.3f %10.3f %10.3f %8.3f %8.3f %8lld/%-7lld %8lld/%-7lld %5.0f/%-5.0f\n",
                    n, bare, trigger, whole, trigger / bare, whole / bare, e.allocations, e.steps,
                    w.allocations, w.steps,
                    e.steps ? static_cast<double>(e.hits) / e.steps / 2 : 0.0,
                    b.steps ? static_cast<double>(b.hits) / b.steps : 0.0);
    }
    for (const int n : {1000, 5000, 10000}) {
        const std::string key = "/" + std::to_string(n);
        const double bare = reporter.Of("BM_BareBox2D" + key);
        if (bare > 0)
            std::printf("ratio N=%d trigger=%.3f whole=%.3f\n", n,
                        reporter.Of("BM_Engine" + key) / bare,
                        reporter.Of("BM_Whole" + key) / bare);
    }
    std::printf(
        "(a) bare Box2D, shots as sensors moved by SetTransform; (b) Physics2D in World::Tick;\n"
        "(c) (b) plus DamageOnColide on the shots, GamePlayObjectBase on the targets and\n"
        "spent shots back to their pool. allocs = heap allocations in the timed steps after\n"
        "warm-up. hits = new contacts per step (a sanity check). BM_BareBox2DVelocity lets\n"
        "Box2D integrate the shots itself, for reference.\n");
    return 0;
}
