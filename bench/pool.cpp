// A 10-object template (a projectile with its parts) taken from its pool and given back, against
// making it with Instantiate and removing it with DestroyImmediate. Prints the time of each, the
// ratio, and the heap allocations per take + give back in steady state (counted by the replaced
// global operator new of bench/support/AllocationCounter.h).
// Then the same for the game's own templates (kRealTemplates), each in a world with the game's
// services (headless), one line per template: `pool <template> <ratio>x allocs=<n>`.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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
#include "game/pool/IPoolAware.h"
#include "game/pool/IPoolableObject.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"

namespace {

// The poolable root: resets a little state on both callbacks, as projectiles do.
class BenchShot : public engine::Behaviour, public Vexa::IPoolableObject, public Vexa::IPoolAware {
    ENGINE_OBJECT(BenchShot)
public:
    float speed = 8;
    float spawnTime = 0;
    bool dead = false;

    bool PoolingEnabled() const override { return true; }
    void SetPoolingEnabled(bool) override {}
    Vexa::ObjectPool* GetPool() const override { return pool_.get(); }
    void SetPool(std::shared_ptr<Vexa::ObjectPool> pool) override { pool_ = std::move(pool); }
    void OnPooled() override { dead = false; }
    void OnUnpooled() override {
        dead = false;
        spawnTime = static_cast<float>(world().time().time);
    }

private:
    void FixedUpdate() override {}

    std::shared_ptr<Vexa::ObjectPool> pool_;
};

// A part that moves every frame, so activation has update lists to join and leave.
class BenchPart : public engine::Behaviour {
    ENGINE_OBJECT(BenchPart)
public:
    float spin = 90;

private:
    void Update() override {}
};

} // namespace

ENGINE_REFLECT(BenchShot, engine::Behaviour, r) {
    r.Field("speed", &BenchShot::speed);
}
ENGINE_REFLECT(BenchPart, engine::Behaviour, r) {
    r.Field("spin", &BenchPart::spin);
}

namespace {

constexpr int kObjects = 10;

// A root with nine descendants in a few levels, each with a behaviour.
std::unique_ptr<engine::GameObject> MakeTemplate(engine::World& world) {
    auto root = world.CreateDetached("Shot");
    root->AddComponent<BenchShot>();
    std::vector<engine::GameObject*> parents{root.get()};
    for (int i = 1; i < kObjects; ++i) {
        auto child = world.CreateDetached("Part");
        child->AddComponent<BenchPart>();
        engine::GameObject* parent = parents[static_cast<std::size_t>(i - 1) / 3];
        parents.push_back(child.get());
        world.Attach(std::move(child), nullptr, &parent->transform());
    }
    return root;
}

// Heap allocations per iteration of each benchmark's timed loop.
std::map<std::string, double> gAllocsPerIteration;

void Record(benchmark::State& state, const std::string& name, long long before) {
    const long long made = bench::allocations.load(std::memory_order_relaxed) - before;
    const double per = state.iterations() ? static_cast<double>(made) / state.iterations() : 0;
    gAllocsPerIteration[name] = per;
    state.counters["allocs"] = per;
}

// Fills `pool` to `copies` and has every copy out during a frame twice.
void WarmUp(engine::World& world, Vexa::ObjectPool& pool, int copies) {
    pool.PreAlloc(copies);
    std::vector<engine::GameObject*> out;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < copies; ++i)
            out.push_back(pool.GetObjectFromPool());
        world.Tick(1.0 / 60);
        for (engine::GameObject* copy : out)
            pool.ReturnObjectToPool(copy);
        out.clear();
        world.Tick(1.0 / 60);
    }
}

// A world with a manager and a pool of the template, filled and warmed up: every copy has been
// out during a frame, so it has started and joins the update lists whenever it is active, as
// copies in play do. `others`: objects with a moving part made after the pool was filled (a
// level's enemies and scenery), which the update lists hold behind the copies.
struct Fixture {
    engine::World world;
    std::unique_ptr<engine::GameObject> tmpl = MakeTemplate(world);
    Vexa::ObjectPoolManager* manager =
        world.CreateGameObject("GameManager")->AddComponent<Vexa::ObjectPoolManager>();
    std::shared_ptr<Vexa::ObjectPool> pool = manager->GetPool(tmpl.get());

    explicit Fixture(int copies = 10, int others = 0) {
        WarmUp(world, *pool, copies);
        for (int i = 0; i < others; ++i)
            world.CreateGameObject("Other")->AddComponent<BenchPart>();
        world.Tick(1.0 / 60);
    }
};

const glm::vec3 kMuzzle{1, 2, 0};

// The timed loops shared by the bench template and the game's: a take placed at the muzzle and
// turned, given straight back; and the same made and removed.
void TakeGiveBack(benchmark::State& state, Vexa::ObjectPool& pool, const std::string& run) {
    const glm::quat turned = engine::Transform::EulerZ(30);
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        engine::GameObject* copy = pool.GetObjectFromPool(kMuzzle, turned);
        benchmark::DoNotOptimize(copy);
        pool.ReturnObjectToPool(copy);
    }
    Record(state, run, before);
}

void InstantiateDestroy(benchmark::State& state, engine::World& world,
                        const engine::GameObject& tmpl, const std::string& run) {
    const glm::quat turned = engine::Transform::EulerZ(30);
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        engine::GameObject* copy = world.Instantiate(tmpl, kMuzzle, turned);
        benchmark::DoNotOptimize(copy);
        world.DestroyImmediate(copy);
    }
    Record(state, run, before);
}

void BM_PoolTakeGiveBack(benchmark::State& state) {
    Fixture f;
    TakeGiveBack(state, *f.pool, "BM_PoolTakeGiveBack");
}
BENCHMARK(BM_PoolTakeGiveBack)->Unit(benchmark::kNanosecond);

// The way weapons take: deferred, set up, completed through the copy's own pool.
void BM_PoolDeferredTakeGiveBack(benchmark::State& state) {
    Fixture f;
    const glm::quat turned = engine::Transform::EulerZ(30);
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        engine::GameObject* copy = f.pool->GetObjectFromPoolDefered();
        copy->transform().SetPositionAndRotation(kMuzzle, turned);
        copy->GetComponent<Vexa::IPoolableObject>()->GetPool()->ObjectJustOutofPool(copy);
        f.pool->ReturnObjectToPool(copy);
    }
    Record(state, "BM_PoolDeferredTakeGiveBack", before);
}
BENCHMARK(BM_PoolDeferredTakeGiveBack)->Unit(benchmark::kNanosecond);

// The engine's share of a take and a give back: switching a copy off and on, nothing else.
void ActivateDeactivate(benchmark::State& state, Vexa::ObjectPool& pool, const std::string& run) {
    engine::GameObject* copy = pool.GetObjectFromPool();
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        copy->SetActive(false);
        copy->SetActive(true);
    }
    Record(state, run, before);
}

void BM_ActivateDeactivate(benchmark::State& state) {
    Fixture f;
    ActivateDeactivate(state, *f.pool, "BM_ActivateDeactivate");
}
BENCHMARK(BM_ActivateDeactivate)->Unit(benchmark::kNanosecond);

void BM_InstantiateDestroy(benchmark::State& state) {
    Fixture f;
    InstantiateDestroy(state, f.world, *f.tmpl, "BM_InstantiateDestroy");
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kNanosecond);

// A volley of 50 copies that live through one frame, then go: given back, or destroyed the usual
// deferred way. Both include the same two frames. Argument: the other moving objects.
constexpr int kVolley = 50;

void BM_PoolVolley(benchmark::State& state) {
    Fixture f(kVolley, static_cast<int>(state.range(0)));
    std::vector<engine::GameObject*> out;
    out.reserve(kVolley);
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        for (int i = 0; i < kVolley; ++i)
            out.push_back(f.pool->GetObjectFromPool(kMuzzle, nullptr));
        f.world.Tick(1.0 / 60);
        for (engine::GameObject* copy : out)
            f.pool->ReturnObjectToPool(copy);
        out.clear();
        f.world.Tick(1.0 / 60);
    }
    Record(state, "BM_PoolVolley/" + std::to_string(state.range(0)), before);
}
BENCHMARK(BM_PoolVolley)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateVolley(benchmark::State& state) {
    Fixture f(kVolley, static_cast<int>(state.range(0)));
    std::vector<engine::GameObject*> out;
    out.reserve(kVolley);
    const glm::quat upright{1, 0, 0, 0};
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        for (int i = 0; i < kVolley; ++i)
            out.push_back(f.world.Instantiate(*f.tmpl, kMuzzle, upright));
        f.world.Tick(1.0 / 60);
        for (engine::GameObject* copy : out)
            f.world.Destroy(copy);
        out.clear();
        f.world.Tick(1.0 / 60);
    }
    Record(state, "BM_InstantiateVolley/" + std::to_string(state.range(0)), before);
}
BENCHMARK(BM_InstantiateVolley)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The game's templates that are taken from pools in play, by path under data/templates.
// Projectile templates go here as they are added.
constexpr std::array<const char*, 18> kRealTemplates{
    "pickups/coin",
    "pickups/coin_5",
    "pickups/coin_10",
    "pickups/diamond",
    "pickups/firerate_boost",
    "pickups/magnet",
    "pickups/heal",
    "projectiles/enemy_bullet",
    "projectiles/enemy_orb",
    "projectiles/enemy_needle",
    "projectiles/enemy_laser",
    "projectiles/enemy_shell",
    "projectiles/enemy_shard",
    "projectiles/player_bolt",
    "projectiles/player_needle",
    "projectiles/player_shell",
    "projectiles/player_spark",
    "levels/common/drone",
};

// A world with the game's services and data, and a warmed-up pool of the template at `path`.
// A template whose root is not poolable (an enemy) gets a pool of its own, outside the manager.
struct RealFixture {
    engine::World world;
    engine::DataStore store{world, bench::DataRoot()};
    engine::GameObject* tmpl = nullptr;
    std::shared_ptr<Vexa::ObjectPool> pool;

    explicit RealFixture(const std::string& path) {
        Vexa::InstallServices(world, Vexa::ServiceOptions{.headless = true}, bench::DataRoot());
        store.LoadProject();
        tmpl = store.Template(path);
        if (!tmpl)
            throw std::runtime_error("templates/" + path + ".json: no root");
        auto* manager =
            world.CreateGameObject("GameManager")->AddComponent<Vexa::ObjectPoolManager>();
        pool = manager->GetPool(tmpl);
        if (!pool) {
            pool = Vexa::ObjectPool::Create(tmpl);
            pool->InitialPool();
        }
        WarmUp(world, *pool, 10);
        world.Tick(1.0 / 60);
    }
};

// The fixture, or null with the run skipped when the template cannot be loaded (a data error,
// or a listed template not in this data folder).
std::unique_ptr<RealFixture> MakeRealFixture(benchmark::State& state, const std::string& path) {
    try {
        return std::make_unique<RealFixture>(path);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

std::string PoolRun(const std::string& path) {
    return "BM_PoolTakeGiveBack/" + path;
}
std::string ActivateRun(const std::string& path) {
    return "BM_ActivateDeactivate/" + path;
}
std::string InstantiateRun(const std::string& path) {
    return "BM_InstantiateDestroy/" + path;
}

void RegisterRealTemplates() {
    for (const char* name : kRealTemplates) {
        const std::string path = name;
        benchmark::RegisterBenchmark(PoolRun(path).c_str(), [path](benchmark::State& state) {
            if (auto f = MakeRealFixture(state, path))
                TakeGiveBack(state, *f->pool, PoolRun(path));
        })->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(ActivateRun(path).c_str(), [path](benchmark::State& state) {
            if (auto f = MakeRealFixture(state, path))
                ActivateDeactivate(state, *f->pool, ActivateRun(path));
        })->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(InstantiateRun(path).c_str(), [path](benchmark::State& state) {
            if (auto f = MakeRealFixture(state, path))
                InstantiateDestroy(state, f->world, *f->tmpl, InstantiateRun(path));
        })->Unit(benchmark::kNanosecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    engine::Log::RemoveSink(engine::Log::stderrSink());
    RegisterRealTemplates();
    bench::RunTimesReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;

    const auto time = [&](const std::string& name) { return reporter.Of(name); };
    const auto allocs = [&](const std::string& name) {
        const auto it = gAllocsPerIteration.find(name);
        return it == gAllocsPerIteration.end() ? 0.0 : it->second;
    };
    const double pooled = time("BM_PoolTakeGiveBack");
    const double deferred = time("BM_PoolDeferredTakeGiveBack");
    const double plain = time("BM_InstantiateDestroy");
    const double poolVolley = time("BM_PoolVolley/0");
    const double plainVolley = time("BM_InstantiateVolley/0");
    const double poolCrowd = time("BM_PoolVolley/1000");
    const double plainCrowd = time("BM_InstantiateVolley/1000");
    std::printf("\n%d-object template (every object with a behaviour)\n", kObjects);
    std::printf("%-44s %12s %14s\n", "", "time", "allocs / iter");
    const auto row = [&](const char* label, const char* name, const char* unit) {
        std::printf("%-44s %9.1f %-2s %14.2f\n", label, time(name), unit, allocs(name));
    };
    row("pool take + give back", "BM_PoolTakeGiveBack", "ns");
    row("pool deferred take + give back", "BM_PoolDeferredTakeGiveBack", "ns");
    row("  of which engine SetActive off + on", "BM_ActivateDeactivate", "ns");
    row("Instantiate + DestroyImmediate", "BM_InstantiateDestroy", "ns");
    row("volley of 50 through 2 frames, pool", "BM_PoolVolley/0", "us");
    row("volley of 50 through 2 frames, Instantiate", "BM_InstantiateVolley/0", "us");
    row("  the same among 1,000 moving objects, pool", "BM_PoolVolley/1000", "us");
    row("  the same among 1,000 moving objects, Inst.", "BM_InstantiateVolley/1000", "us");
    if (pooled > 0 && deferred > 0 && poolVolley > 0 && poolCrowd > 0)
        std::printf("ratio Instantiate+Destroy / pool: %.1fx (deferred take %.1fx, volley %.1fx,"
                    " volley among 1,000 %.1fx); target >= 20x\n",
                    plain / pooled, plain / deferred, plainVolley / poolVolley,
                    plainCrowd / poolCrowd);

    std::printf("\nthe game's templates, ns: pool take + give back (of which engine SetActive off"
                " + on), Instantiate + DestroyImmediate\n");
    for (const char* name : kRealTemplates)
        std::printf("%-44s %8.1f (%6.1f) %8.1f\n", name, time(PoolRun(name)),
                    time(ActivateRun(name)), time(InstantiateRun(name)));
    std::printf("Instantiate+Destroy / pool take + give back; target >= 20x, allocs=0\n");
    for (const char* name : kRealTemplates) {
        const double taken = time(PoolRun(name));
        const double made = time(InstantiateRun(name));
        if (taken > 0 && made > 0)
            std::printf("pool %s %.1fx allocs=%g\n", name, made / taken, allocs(PoolRun(name)));
        else
            std::printf("pool %s not measured\n", name);
    }
    return 0;
}
