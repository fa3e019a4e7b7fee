// One physics step of a level with 2,000 live gameplay objects: each tests the play area (some
// inside it, some never entered, some that left and wait out a long grace time), its lifetime,
// its invulnerability for the collider switch, and evaluates the "movespeed" slot of its buff
// container (a third of them carry one). The step is one frame holding one physics step, so
// the per-frame hook (the movement tangent) is in it too. Prints nanoseconds per object per
// step, with the objects standing still and with every object moved before each step; for
// comparison also with the container looked up once at start, and with no buffs asked; and the
// heap allocations per step.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/RunTimes.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/BuffValue.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSectionInfo.h"

namespace {

// A gameplay object whose step also asks its buff container for its speed, as movers do.
class BenchObject : public Vexa::GamePlayObjectBase {
    ENGINE_OBJECT(BenchObject)
public:
    float speed = 0;
    // 0: no buffs asked; 1: the container looked up every step; 2: looked up once at start.
    int buffs = 1;

protected:
    void Start() override {
        GamePlayObjectBase::Start();
        container_ = Vexa::BuffContainer::GetBuffContainer(&gameObject());
    }
    void FixedUpdate() override {
        GamePlayObjectBase::FixedUpdate();
        if (buffs == 0)
            return;
        Vexa::BuffValue value;
        value.baseValue = 1;
        Vexa::BuffContainer* c =
            buffs == 1 ? Vexa::BuffContainer::GetBuffContainer(&gameObject()) : container_.get();
        if (c)
            c->Eval(value, "movespeed");
        speed = value.Value();
    }

private:
    engine::Ref<Vexa::BuffContainer> container_;
};

} // namespace

ENGINE_REFLECT(BenchObject, Vexa::GamePlayObjectBase, r) {}

namespace {

constexpr int kObjects = 2000;
constexpr float kDt = 0.02f;
constexpr float kPlayableWidth = 10;
constexpr float kPlayableHeight = 20;

struct Totals {
    double nsPerObjectStep = 0;
    long long allocations = 0;
    long long steps = 0;
};
std::map<std::string, Totals> gTotals;

std::string RowName(bool moving, int buffs) {
    static const char* const kBuffs[] = {", no buffs asked", "", ", container cached"};
    return std::string(moving ? "moving" : "still") + kBuffs[buffs];
}

void BM_LevelStep(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    const int buffs = static_cast<int>(state.range(1));
    engine::World world;
    world.time().fixedDeltaTime = kDt;
    Vexa::LevelInfo* info = Vexa::LevelInfo::Instance();
    {
        auto section = world.CreateDetached("Section");
        auto* s = section->AddComponent<Vexa::LevelSectionInfo>();
        s->height = 100000;
        s->playableWidth = kPlayableWidth;
        s->playableHeight = kPlayableHeight;
        s->levelProgressSpeed = 1;
        world.Attach(std::move(section));
    }

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-kPlayableWidth, kPlayableWidth);
    std::uniform_real_distribution<float> y(-5, kPlayableHeight + 5);
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < kObjects; ++i) {
        auto detached = world.CreateDetached("Object");
        detached->transform().SetPosition({x(rng), y(rng), 0});
        auto* g = detached->AddComponent<BenchObject>();
        g->maxHP = 10;
        g->initialHP = 10;
        g->deadIfOutOfBound = true;
        g->outOfBoundSurvivalTime = 1e9f; // waits, never dies: the step stays the same
        g->invulnerableTimeAfterTakeDamage = 0.1f;
        g->buffs = buffs;
        if (i % 3 == 0)
            detached->AddComponent<Vexa::BuffContainer>();
        transforms.push_back(&world.Attach(std::move(detached))->transform());
    }

    auto step = [&] {
        if (moving)
            for (engine::Transform* t : transforms) {
                glm::vec3 p = t->localPosition();
                p.y += 0.01f;
                t->SetLocalPosition(p);
            }
        world.Tick(kDt);
    };
    for (int i = 0; i < 100; ++i)
        step(); // warm up: every list at its working size
    const long long allocationsBefore = bench::allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    Totals& t = gTotals[RowName(moving, buffs)];
    t.allocations += bench::allocations.load() - allocationsBefore;
    t.steps += steps;
    (void)info;
}

} // namespace

BENCHMARK(BM_LevelStep)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    bench::RunTimesReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    for (const auto& [name, time] : reporter.times()) {
        const std::string args = name.substr(name.find('/') + 1); // "moving/buffs"
        gTotals[RowName(args[0] == '1', args[2] - '0')].nsPerObjectStep =
            reporter.NanosecondsOf(name) / kObjects;
    }
    std::printf("\nLevel physics step, %d gameplay objects (target <= 100 ns per object):\n",
                kObjects);
    for (const auto& [name, t] : gTotals)
        std::printf("  %-24s %7.1f ns per object per step, %.2f allocations per step\n",
                    name.c_str(), t.nsPerObjectStep,
                    t.steps ? static_cast<double>(t.allocations) / t.steps : 0.0);
    return 0;
}
