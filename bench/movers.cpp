// One physics step of a scrolling level with 2,000 objects moved by one kind of mover each:
// general movers heading for their destinations with the scrolling and bouncing off the edges
// (a third under a "movespeed" buff), spinning rotation controls, orbits, and distance trails
// of one leader and four followers. Prints nanoseconds per object per step and the heap
// allocations per step once every trail has reached its length.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/RunTimes.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/MoveSpeedModifierBuff.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSectionInfo.h"
#include "game/movement/MovementComponent.h"
#include "game/movement/Orbit.h"
#include "game/movement/RotationControl.h"
#include "game/movement/TrailingMovement2.h"

namespace {

constexpr int kObjects = 2000;
constexpr float kDt = 0.02f;
constexpr float kPlayableWidth = 9;
constexpr float kPlayableHeight = 16;

// The values do three jobs: they are the benchmark arguments, the keys of gTotals and the indices
// into kKindNames, so a new kind needs its name at the same position in that array.
enum Kind { kMovers, kRotations, kOrbits, kTrails };
const char* const kKindNames[] = {"movers (bouncing, scrolling)", "rotation controls (spinning)",
                                  "orbits", "distance trails (1 + 4)"};

// Filled from two sides: BM_MoverStep adds up allocations and steps over its calls, and main sets
// the time from the reporter once the runs are over.
struct Totals {
    double nsPerObjectStep = 0;
    long long allocations = 0;
    long long steps = 0;
};
std::map<int, Totals> gTotals;

// Puts kObjects counted objects of one kind into the world. The owner comes on top of that number;
// it is made for each kind, though only the orbits circle it.
void AddObjects(engine::World& world, Kind kind, std::mt19937& rng,
                const Vexa::MoveSpeedModifierBuff& slow) {
    std::uniform_real_distribution<float> x(-kPlayableWidth / 2, kPlayableWidth / 2);
    std::uniform_real_distribution<float> y(0, kPlayableHeight);
    std::uniform_real_distribution<float> far(-1000, 1000);
    engine::GameObject* owner = world.CreateGameObject("Owner");
    // The header has no increment because one pass can make several objects. A trail pass counts
    // its leader and up to four segments, so 2,000 objects become 400 trails of five.
    for (int i = 0; i < kObjects;) {
        engine::GameObject* o = world.CreateGameObject("Object");
        o->transform().SetPosition({x(rng), y(rng), 0});
        ++i;
        switch (kind) {
        case kMovers: {
            auto* mover = o->AddComponent<Vexa::MovementComponent>();
            mover->destination = {far(rng), far(rng), 0};
            mover->speed = 3;
            mover->SetTargetSpeed(3);
            mover->moveWithLevelScrolling = true;
            mover->bounceOnEdge = true;
            mover->bounceCount = 1000000;
            // The count was already raised above, so the buffed objects are numbers 3, 6, up to
            // 1998: 666 of the 2,000. Each container gets its own clone, and the prototype stays
            // unchanged.
            if (i % 3 == 0)
                o->AddComponent<Vexa::BuffContainer>()->AddBuff(slow.Clone());
            break;
        }
        case kRotations: {
            auto* control = o->AddComponent<Vexa::RotationControl>();
            control->spining = true;
            control->rotateSpeed = 90;
            control->targetRotateSpeed = 90;
            break;
        }
        case kOrbits: {
            auto* orbit = o->AddComponent<Vexa::Orbit>();
            orbit->rotateAroundObject = owner;
            orbit->orbitSize = 2;
            orbit->rotateSpeed = 1;
            orbit->selfRotating = true;
            break;
        }
        case kTrails: {
            auto* mover = o->AddComponent<Vexa::MovementComponent>();
            mover->destination = {far(rng), far(rng), 0};
            mover->speed = 3;
            mover->SetTargetSpeed(3);
            mover->bounceOnEdge = true;
            mover->bounceCount = 1000000;
            auto* lead = o->AddComponent<Vexa::TrailingMovement2>();
            // A little more than the 2.0 of the furthest segment below, so the leader's distance
            // covers those of all its followers.
            lead->followingDistance = 2.1f;
            // Counts the segments in i as well; the second condition keeps the total at kObjects
            // even if that number stops being a multiple of five.
            for (int k = 1; k <= 4 && i < kObjects; ++k, ++i) {
                auto* segment =
                    world.CreateGameObject("Segment")->AddComponent<Vexa::TrailingMovement2>();
                // Every segment follows the leader itself, not the segment before it, so the
                // distances grow with k: 0.5, 1.0, 1.5 and 2.0.
                segment->followingDistance = 0.5f * static_cast<float>(k);
                segment->followingObject = o;
            }
            break;
        }
        }
    }
}

// The library may call this several times while it looks for an iteration count. Each call builds
// a new world from the same seed, so the calls start from the same scene.
void BM_MoverStep(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    engine::World world;
    world.time().fixedDeltaTime = kDt;
    {
        // The section is filled in while detached and joins the world only when complete. Attach
        // takes over the ownership.
        auto section = world.CreateDetached("Section");
        auto* s = section->AddComponent<Vexa::LevelSectionInfo>();
        s->height = 100000;
        s->playableWidth = kPlayableWidth;
        s->playableHeight = kPlayableHeight;
        s->levelProgressSpeed = 2;
        world.Attach(std::move(section));
    }
    Vexa::MoveSpeedModifierBuff slow;
    slow.SetName("slow");
    slow.baseValueMultipler = -0.5f;
    slow.permanent = true;
    std::mt19937 rng(7);
    AddObjects(world, kind, rng, slow);

    // 300 steps of 0.02 s are 6 s of world time, in which a leader at speed 3 travels about 18
    // units, well beyond the 2.1 its trail needs.
    for (int i = 0; i < 300; ++i)
        world.Tick(kDt); // warm up: the scrolling at speed, every trail at its length
    // Read after the set-up and the warm-up, to keep their allocations out of the figure.
    const long long allocationsBefore = bench::allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        world.Tick(kDt);
        ++steps;
    }
    Totals& t = gTotals[kind];
    t.allocations += bench::allocations.load() - allocationsBefore;
    t.steps += steps;
}

} // namespace

BENCHMARK(BM_MoverStep)
    ->Arg(kMovers)
    ->Arg(kRotations)
    ->Arg(kOrbits)
    ->Arg(kTrails)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    bench::RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Joins the reporter's times to the totals by run name: "BM_MoverStep/2" gives 2, which is
    // kOrbits. stoi stops at the first character that is not a digit, so a suffix after the number
    // does no harm.
    for (const auto& [name, time] : reporter.times()) {
        const int kind = std::stoi(name.substr(name.find('/') + 1));
        gTotals[kind].nsPerObjectStep = reporter.NanosecondsOf(name) / kObjects;
    }
    std::printf("\nMover physics step, %d objects of one kind:\n", kObjects);
    // A kind that the command line filtered out has no entry and gets no row.
    for (const auto& [kind, t] : gTotals)
        std::printf("  %-32s %7.1f ns per object per step, %.2f allocations per step\n",
                    kKindNames[kind], t.nsPerObjectStep,
                    t.steps ? static_cast<double>(t.allocations) / t.steps : 0.0);
    return 0;
}
