// Weapons firing rings of pooled bullets: 50 guns, 8 bullets a volley, 10 volleys a second, a
// bullet living one second (about 4,000 in flight). Prints the microseconds per physics step and
// the heap allocations per step once the pool holds every bullet in flight.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/support/AllocationCounter.h"
#include "bench/support/RunTimes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/combat/DamageOnColide.h"
#include "game/movement/MovementComponent.h"
#include "game/pool/ObjectPool.h"
#include "game/weapons/ProjectileBase.h"
#include "game/weapons/WeaponBase.h"

namespace {

constexpr int kGuns = 50;
constexpr float kDt = 0.02f;
long long gAllocations = 0;
long long gSteps = 0;

// Takes its bullets from a pool the bench owns (no game manager here).
class BenchGun : public Vexa::WeaponBase {
    ENGINE_OBJECT(BenchGun)
public:
    std::shared_ptr<Vexa::ObjectPool> bullets;

protected:
    engine::GameObject* SpawnProjectile() override { return bullets->GetObjectFromPoolDefered(); }
};
ENGINE_REFLECT(BenchGun, Vexa::WeaponBase, r) {}

void BM_WeaponStep(benchmark::State& state) {
    engine::World world;
    world.time().fixedDeltaTime = kDt;
    engine::GameObject* bullet = world.CreateGameObject("Bullet");
    bullet->SetActive(false);
    bullet->AddComponent<Vexa::DamageOnColide>()->damageInfo.baseDamage = 1;
    bullet->AddComponent<Vexa::SimpleProjectile>();
    bullet->AddComponent<Vexa::MovementComponent>();
    auto pool = Vexa::ObjectPool::Create(bullet, 6000, 6000, 500, true);
    pool->InitialPool();
    for (int i = 0; i < kGuns; ++i) {
        auto* gun = world.CreateGameObject("Gun")->AddComponent<BenchGun>();
        gun->bullets = pool;
        gun->SetFireRate(10);
        gun->barrels.resize(1);
        gun->barrels[0].burst = 8;
        gun->barrels[0].burstCone = 360;
        gun->barrels[0].randomInitialSpread = 10;
        gun->sweep = true;
        gun->sweepStart = 0;
        gun->sweepEnd = 360;
        gun->sweepSpeed = 90;
        gun->weaponProjectileInitialSetting.LifeSpan = 1.0f;
        gun->weaponProjectileInitialSetting.Speed = 4;
        gun->weaponProjectileInitialSetting.TargetSpeed = 4;
        gun->FireStart();
    }
    for (int i = 0; i < 200; ++i)
        world.Tick(kDt); // every bullet of a second in flight
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        world.Tick(kDt);
        ++gSteps;
    }
    gAllocations += bench::allocations.load() - before;
}

} // namespace

BENCHMARK(BM_WeaponStep)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    bench::RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nWeapons, %d guns firing pooled rings:\n", kGuns);
    for (const auto& [name, time] : reporter.times())
        std::printf("  %-20s %9.1f us per step, %.2f allocations per step\n", name.c_str(),
                    reporter.NanosecondsOf(name) / 1000.0,
                    gSteps ? static_cast<double>(gAllocations) / gSteps : 0.0);
    return 0;
}
