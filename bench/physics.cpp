// One physics step with N trigger projectiles against 200 enemies and a fighter: (a) a bare Box2D
// world holding the same bodies as sensors moved by SetTransform, (b) the engine's trigger layer
// (Physics2D inside World::Tick) with the shots moved from outside, (c) the whole game step with
// the game's own weapons, bullet template, pools, movers, enemies and damage (see WholeGame).
// Prints ms per step, the ratios to (a), and the heap allocations per step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "app/Services.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/DataRoot.h"
#include "bench/support/RunTimes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/core/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSectionInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/weapons/ProjectileBase.h"
#include "game/weapons/WeaponBase.h"

namespace {

// Counts the hits an enemy or a projectile hears; stays reach it too (a no-op).
class HitCounter : public engine::Behaviour {
    ENGINE_OBJECT(HitCounter)
public:
    // Enemies and shots both carry this behaviour, so one new contact is counted twice; main
    // halves the figure when printing.
    void OnTriggerEnter2D(engine::Collider2D&) override { ++hits; }
    // Shared by all instances and kept between runs, so BM_Engine resets it before timing.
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
constexpr int kFighterLayer = 8;
constexpr float kFighterRadius = 0.4f;

struct Layout {
    std::vector<b2Vec2> enemies;
    std::vector<b2Vec2> shots;
};

// The same scene for both worlds: enemies spread over the upper screen, shots everywhere.
Layout MakeLayout(int shots) {
    // The fixed seed gives both worlds the same positions. Enemies are drawn before shots, so they
    // also stay the same for different N.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(-kWidth / 2, kWidth / 2);
    std::uniform_real_distribution<float> y(0, kHeight);
    Layout layout;
    // The y range is 8 + [0, 16) / 2, which is the upper half from 8 to 16.
    for (int i = 0; i < kEnemies; ++i)
        layout.enemies.push_back({x(rng), kHeight / 2 + y(rng) / 2});
    for (int i = 0; i < shots; ++i)
        layout.shots.push_back({x(rng), y(rng)});
    return layout;
}

// Wraps at the top and keeps the overshoot: 15.9 becomes 16.1 and then 0.1. The number of shots in
// play thus stays constant.
float Advance(float y) {
    y += kShotSpeed * kDt;
    return y > kHeight ? y - kHeight : y;
}

struct Totals {
    long long hits = 0;
    long long steps = 0;
    long long allocations = 0;
    // (c): bullets in flight at the end of each run, and the runs.
    long long live = 0;
    int runs = 0;
};
// Keyed by variant and N, such as "engine/1000"; main builds the same keys to read the results.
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

// (c) The whole game step with the game's own pieces. 200 drones of the real enemy template
// (hit points raised so that none dies and every step is alike) shoot aimed bullets at the
// fighter through their weapon scripts; kGuns WeaponBase guns along the bottom fire sweeping fans
// of the real bullet template upwards on the player's projectile layer. Every bullet comes from
// the pool manager's pool, moves with its MovementComponent, lives and leaves the play area as a
// SimpleProjectile, meets its targets through the trigger layer, deals damage through its
// DamageOnColide and goes back to its pool, from which the guns take it again. The warm-up tunes
// the guns' bullet lifetime until about N bullets are in flight.
constexpr int kGuns = 50;
constexpr float kGunRate = 10;
constexpr float kGunBulletSpeed = 3;
constexpr float kHuge = 1e12f;
constexpr int kWholeSteps = 200;

class WholeGame {
public:
    explicit WholeGame(const Layout& layout) {
        Vexa::InstallServices(world_, Vexa::ServiceOptions{.headless = true}, bench::DataRoot());
        store_.LoadProject();
        world_.time().fixedDeltaTime = kDt;
        MakeLevel();
        // Only the pool manager of the game manager is read on this path.
        manager_.poolManager =
            world_.CreateGameObject("GameManager")->AddComponent<Vexa::ObjectPoolManager>();
        Vexa::GameManager::Instance = &manager_;
        MakeFighter();
        MakeDrones(layout);
        MakeGuns();
    }
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;
    ~WholeGame() {
        if (Vexa::GameManager::Instance == &manager_)
            Vexa::GameManager::Instance = nullptr;
    }

    engine::World& world() { return world_; }
    void Step() { world_.Tick(kDt); }

    int LiveEnemies() {
        enemies_.clear();
        world_.FindObjectsOfType(enemies_);
        return static_cast<int>(enemies_.size());
    }

    int LiveBullets() {
        live_.clear();
        world_.FindObjectsOfType(live_);
        return static_cast<int>(live_.size());
    }

    // Runs the guns until about `target` bullets are in flight: a burst that needs a lifetime
    // of about two seconds, then the lifetime scaled by target / live, each round long enough
    // for the count to settle; at the end every pool and list has its working size.
    void TuneTo(int target) {
        for (Vexa::WeaponBase* gun : guns_)
            gun->barrels[0].burst = static_cast<float>(std::max(1, target / 800));
        float life = 2;
        for (int round = 0; round < 5; ++round) {
            SetLife(life);
            const int steps = 100 + static_cast<int>(life / kDt);
            for (int i = 0; i < steps; ++i)
                Step();
            long long live = 0;
            for (int i = 0; i < 10; ++i) {
                Step();
                live += LiveBullets();
            }
            const float ratio = static_cast<float>(target) / std::max(1.0f, live / 10.0f);
            life = std::clamp(life * ratio, 0.2f, 12.0f);
        }
        SetLife(life);
        int peak = 0;
        for (int i = 0; i < 100 + static_cast<int>(life / kDt); ++i) {
            Step();
            peak = std::max(peak, LiveBullets());
        }
        // As a level sizes its pools: room for the peak and a margin, so that the timed steps
        // meet no expansion.
        if (std::shared_ptr<Vexa::ObjectPool> pool = manager_.poolManager->GetPool(bullet_))
            pool->PreAlloc(peak + peak / 4 + 100);
        for (int i = 0; i < 50; ++i)
            Step();
    }

private:
    void MakeLevel() {
        Vexa::LevelInfo* info = Vexa::LevelInfo::Instance();
        auto section = world_.CreateDetached("Section");
        auto* s = section->AddComponent<Vexa::LevelSectionInfo>();
        s->height = 100000;
        s->playableWidth = kWidth;
        s->playableHeight = kHeight;
        world_.Attach(std::move(section));
        // The view stands still (a key object held from progress 0): the play area stays
        // [-kWidth/2, kWidth/2] x [0, kHeight] and the enemies in it.
        info->progressKeyGameObject.emplace_back(&info->gameObject());
        info->pauseProgressTarget = 0;
    }

    void MakeFighter() {
        engine::GameObject* fighter = world_.CreateGameObject("Fighter");
        fighter->SetTag("Player");
        fighter->SetLayer(world_.settings().NameToLayer("Player"));
        fighter->transform().SetPosition({0, 1, 0});
        auto* body = fighter->AddComponent<Vexa::GamePlayObjectBase>();
        body->initialHP = Vexa::FzFloatExprValue{kHuge};
        body->maxHP = Vexa::FzFloatExprValue{kHuge};
        auto* c = fighter->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(kFighterRadius);
        c->SetIsTrigger(true);
    }

    void MakeDrones(const Layout& layout) {
        engine::GameObject* drone = Require("levels/common/drone");
        auto* body = drone->GetComponent<Vexa::GamePlayObjectBase>();
        body->initialHP = Vexa::FzFloatExprValue{kHuge};
        body->maxHP = Vexa::FzFloatExprValue{kHuge};
        body->lifeSpan = Vexa::FzFloatExprValue{kHuge};
        const glm::quat upright(1, 0, 0, 0);
        for (b2Vec2 p : layout.enemies)
            world_.Instantiate(*drone, {p.x, p.y, 0}, upright);
    }

    void MakeGuns() {
        engine::GameObject* bullet = bullet_ = Require("projectiles/enemy_bullet");
        const int layer = world_.settings().NameToLayer("PlayerProjectile");
        for (int i = 0; i < kGuns; ++i) {
            engine::GameObject* o = world_.CreateGameObject("Gun");
            const float x =
                -kWidth / 2 + 0.2f + (kWidth - 0.4f) * static_cast<float>(i) / (kGuns - 1);
            o->transform().SetPosition({x, 0.3f, 0});
            auto* gun = o->AddComponent<Vexa::WeaponBase>();
            gun->projectile = bullet;
            gun->projectileLayer = layer;
            gun->SetFireRate(kGunRate);
            Vexa::WeaponBarrel& barrel = gun->barrels.emplace_back();
            barrel.burst = 4;
            barrel.burstCone = 100;
            barrel.randomInitialSpread = 6;
            gun->sweep = true;
            gun->sweepMode = Vexa::WeaponBase::SweepMode::TickTock;
            gun->sweepStart = -20;
            gun->sweepEnd = 20;
            gun->sweepSpeed = 40;
            Vexa::ProjectileInitialSetting& shot = gun->weaponProjectileInitialSetting;
            shot.Damage = 1;
            shot.Speed = kGunBulletSpeed;
            shot.TargetSpeed = kGunBulletSpeed;
            gun->FireStart();
            guns_.push_back(gun);
        }
    }

    void SetLife(float seconds) {
        for (Vexa::WeaponBase* gun : guns_)
            gun->weaponProjectileInitialSetting.LifeSpan = seconds;
    }

    engine::GameObject* Require(const char* path) {
        engine::GameObject* t = store_.Template(path);
        if (!t) {
            std::fprintf(stderr, "templates/%s.json: not loaded\n", path);
            std::exit(1);
        }
        return t;
    }

    engine::World world_;
    engine::DataStore store_{world_, bench::DataRoot()};
    Vexa::GameManager manager_;
    std::vector<Vexa::WeaponBase*> guns_;
    engine::GameObject* bullet_ = nullptr;
    std::vector<Vexa::SimpleProjectile*> live_;
    std::vector<Vexa::EnemyBase*> enemies_;
};

void BM_Whole(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WholeGame game(MakeLayout(0));
    game.TuneTo(n);
    Vexa::LevelStatistics& stats = Vexa::LevelStatistics::Instance();
    const std::int64_t firedBefore = stats.shotsFired;
    const long long allocationsBefore = bench::allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        game.Step();
        ++steps;
    }
    // Read before the totals' first look-up, which makes their entry.
    const long long allocations = bench::allocations.load() - allocationsBefore;
    Totals& t = gTotals["whole/" + std::to_string(n)];
    t.allocations += allocations;
    t.hits += stats.shotsFired - firedBefore;
    t.steps += steps;
    t.live += game.LiveBullets();
    ++t.runs;
    state.counters["live"] = game.LiveBullets();
    state.counters["enemies"] = game.LiveEnemies();
}

// Hears one BeginContact per touching pair, so this count is not halved, unlike the engine's.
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
// Fixed iterations: every run tunes its world first, which costs more than the timed steps.
BENCHMARK(BM_Whole)->Arg(1000)->Arg(5000)->Arg(10000)->Iterations(200)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_BareBox2DVelocity)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

std::string WholeRun(int n) {
    return "BM_Whole/" + std::to_string(n) + "/iterations:" + std::to_string(kWholeSteps);
}

} // namespace

int main(int argc, char** argv) {
    // As on the game's console: warnings and up (the weapon scripts log every action).
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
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
    std::printf("%8s %10s %10s %10s %8s %8s %16s %16s %12s %12s\n", "N", "(a) ms", "(b) ms",
                "(c) ms", "b/a", "c/a", "allocs b/steps", "allocs c/steps", "hits b/a", "(c) live");
    for (const int n : {1000, 5000, 10000}) {
        const std::string key = "/" + std::to_string(n);
        const double bare = reporter.Of("BM_BareBox2D" + key); // in the run's unit: ms
        const double trigger = reporter.Of("BM_Engine" + key);
        const double whole = reporter.Of(WholeRun(n));
        if (bare == 0)
            continue;
        const Totals& e = gTotals["engine" + key];
        const Totals& w = gTotals["whole" + key];
        const Totals& b = gTotals["bare" + key];
        std::printf(
            "%8d %10.3f %10.3f %10.3f %8.3f %8.3f %8lld/%-7lld %8lld/%-7lld %5.0f/%-5.0f "
            "%12lld\n",
            n, bare, trigger, whole, trigger / bare, whole / bare, e.allocations, e.steps,
            w.allocations, w.steps, e.steps ? static_cast<double>(e.hits) / e.steps / 2 : 0.0,
            b.steps ? static_cast<double>(b.hits) / b.steps : 0.0, w.runs ? w.live / w.runs : 0);
    }
    for (const int n : {1000, 5000, 10000}) {
        const std::string key = "/" + std::to_string(n);
        const double bare = reporter.Of("BM_BareBox2D" + key);
        if (bare > 0)
            std::printf("ratio N=%d trigger=%.3f whole=%.3f\n", n,
                        reporter.Of("BM_Engine" + key) / bare, reporter.Of(WholeRun(n)) / bare);
    }
    for (const int n : {1000, 5000, 10000}) {
        const Totals& w = gTotals["whole/" + std::to_string(n)];
        if (w.steps > 0)
            std::printf("allocations N=%d whole=%.3f per step (%lld in %lld steps), shots fired "
                        "%.1f per step\n",
                        n, static_cast<double>(w.allocations) / w.steps, w.allocations, w.steps,
                        static_cast<double>(w.hits) / w.steps);
    }
    std::printf(
        "(a) bare Box2D, shots as sensors moved by SetTransform; (b) Physics2D in World::Tick;\n"
        "(c) the game's step: WeaponBase guns and drone templates firing the bullet template\n"
        "from its pool, movers, lifetimes, play-area checks, contacts, damage and spent\n"
        "bullets back to their pool (live = bullets in flight at the end of a run). allocs =\n"
        "heap allocations in the timed steps after warm-up. hits = new contacts per step (a\n"
        "sanity check). BM_BareBox2DVelocity lets Box2D integrate the shots itself.\n");
    return 0;
}
