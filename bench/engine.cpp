// Core engine costs: copying a template, dispatching an empty physics hook, resolving a handle.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace {

// The hook is empty so that the time measured is the engine's dispatch and not the work of a
// behaviour.
class EmptyFixed : public engine::Behaviour {
    ENGINE_OBJECT(EmptyFixed)
public:
    void FixedUpdate() override {}
};

// Holds a plain value and a reference, so that a copied object has both kinds of field.
class Payload : public engine::Behaviour {
    ENGINE_OBJECT(Payload)
public:
    float speed = 1;
    engine::Ref<engine::GameObject> target;
};

} // namespace

ENGINE_REFLECT(EmptyFixed, engine::Behaviour, r) {}
ENGINE_REFLECT(Payload, engine::Behaviour, r) {
    r.Field("speed", &Payload::speed).Field("target", &Payload::target);
}

namespace {

// A root with 19 descendants in a few levels, each with a behaviour, like a small enemy.
std::unique_ptr<engine::GameObject> MakeTemplate(engine::World& world, int objects) {
    auto root = world.CreateDetached("Root");
    root->AddComponent<Payload>();
    std::vector<engine::GameObject*> parents{root.get()};
    for (int i = 1; i < objects; ++i) {
        auto child = world.CreateDetached("Part");
        child->AddComponent<Payload>()->target = root.get();
        // Gives each object up to three children in order of creation: parts 1 to 3 go under the
        // root, 4 to 6 under part 1, and part 19 under part 6, as (19 - 1) / 3 is 6. Twenty
        // objects make three levels below the root.
        engine::GameObject* parent = parents[static_cast<std::size_t>(i - 1) / 3];
        // The plain pointer is noted before the move on the next line empties `child`.
        parents.push_back(child.get());
        world.Attach(std::move(child), nullptr, &parent->transform());
    }
    return root;
}

void BM_InstantiateDestroy20(benchmark::State& state) {
    engine::World world;
    auto tmpl = MakeTemplate(world, 20);
    for (auto _ : state) {
        engine::GameObject* copy = world.Instantiate(*tmpl);
        // Destroying the copy within the iteration keeps the world the same size for each pass.
        world.DestroyImmediate(copy);
    }
    state.SetLabel("one 20-object copy made and destroyed");
}
BENCHMARK(BM_InstantiateDestroy20)->Unit(benchmark::kMicrosecond);

// A thousand copies made in one frame and destroyed the usual deferred way at the next one.
void BM_InstantiateDestroy20x1000(benchmark::State& state) {
    engine::World world;
    auto tmpl = MakeTemplate(world, 20);
    std::vector<engine::GameObject*> copies;
    // Reserved outside the timed loop, and clear() keeps the capacity, so growing the vector is
    // not measured.
    copies.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            copies.push_back(world.Instantiate(*tmpl));
        // Both ticks are inside the timed loop, so their cost is part of the figure per copy.
        world.Tick(0);
        for (engine::GameObject* copy : copies)
            world.Destroy(copy);
        world.Tick(0);
        copies.clear();
    }
    // A rate, inverted, is seconds per copy: 10 iterations in 0.02 s are 10000 copies at 2 µs
    // each.
    state.counters["per_copy"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateDestroy20x1000)->Unit(benchmark::kMillisecond);

void BM_FixedUpdateDispatch(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.CreateGameObject("B")->AddComponent<EmptyFixed>();
    // A tick as long as the fixed step is meant to run FixedUpdate once per behaviour; the counter
    // below divides by iterations times `count` on that footing.
    const double step = world.time().fixedDeltaTime;
    world.Tick(step); // starts
    for (auto _ : state)
        world.Tick(step);
    // Seconds per behaviour per step, printed with an SI prefix ("2.1n" is 2.1 ns).
    state.counters["per_component_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedUpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RefResolve(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Ref<engine::GameObject>> refs;
    for (int i = 0; i < 1024; ++i)
        refs.emplace_back(world.CreateGameObject("R"));
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index, so 1024 comes back to 0; it works because the number of
        // handles is a power of two. DoNotOptimize keeps the compiler from dropping a result
        // nobody uses.
        benchmark::DoNotOptimize(refs[i++ & 1023].get());
    }
}
BENCHMARK(BM_RefResolve);

} // namespace

BENCHMARK_MAIN();
