// A 10-object template (a projectile with its parts) taken from its pool and given back, against
// making it with Instantiate and removing it with DestroyImmediate. Prints the time of each, the
// ratio, and the heap allocations per take + give back in steady state (counted by the replaced
// global operator new of bench/support/AllocationCounter.h).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/RunTimes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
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
        pool->PreAlloc(copies);
        std::vector<engine::GameObject*> out;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < copies; ++i)
                out.push_back(pool->GetObjectFromPool());
            world.Tick(1.0 / 60);
            for (engine::GameObject* copy : out)
                pool->ReturnObjectToPool(copy);
            out.clear();
            world.Tick(1.0 / 60);
        }
        for (int i = 0; i < others; ++i)
            world.CreateGameObject("Other")->AddComponent<BenchPart>();
        world.Tick(1.0 / 60);
    }
};

const glm::vec3 kMuzzle{1, 2, 0};

void BM_PoolTakeGiveBack(benchmark::State& state) {
    Fixture f;
    const glm::quat turned = engine::Transform::EulerZ(30);
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        engine::GameObject* copy = f.pool->GetObjectFromPool(kMuzzle, turned);
        benchmark::DoNotOptimize(copy);
        f.pool->ReturnObjectToPool(copy);
    }
    Record(state, "BM_PoolTakeGiveBack", before);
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
void BM_ActivateDeactivate(benchmark::State& state) {
    Fixture f;
    engine::GameObject* copy = f.pool->GetObjectFromPool();
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        copy->SetActive(false);
        copy->SetActive(true);
    }
    Record(state, "BM_ActivateDeactivate", before);
}
BENCHMARK(BM_ActivateDeactivate)->Unit(benchmark::kNanosecond);

void BM_InstantiateDestroy(benchmark::State& state) {
    Fixture f;
    const glm::quat turned = engine::Transform::EulerZ(30);
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        engine::GameObject* copy = f.world.Instantiate(*f.tmpl, kMuzzle, turned);
        benchmark::DoNotOptimize(copy);
        f.world.DestroyImmediate(copy);
    }
    Record(state, "BM_InstantiateDestroy", before);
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

} // namespace

int main(int argc, char** argv) {
    engine::Log::RemoveSink(engine::Log::stderrSink());
    bench::RunTimesReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;

    const auto time = [&](const char* name) { return reporter.Of(name); };
    const auto allocs = [&](const char* name) {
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
    return 0;
}
