// Path following: 1, 100, 1,000 and 10,000 followers stepping along one cached looped path (a
// loop-the-loop of a few hundred points with two event points), each step one physics step of
// the world, facing the direction of travel; then single look-ups on the path: sampling from a
// remembered place, sampling from nowhere, and projecting a point. Prints one line per case,
// the heap allocations per step, and the headline
//   follower ns=<nanoseconds per follower step> N=1000
// (target: at most 60 ns).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/RunTimes.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/level/EventBase.h"
#include "game/movement/MasterPath.h"
#include "game/movement/PathData.h"
#include "game/movement/PathFollower.h"

namespace {

constexpr double kDt = 0.02;
// Also one of the registered arguments and of the counts main prints, so the headline always has a
// run of the same size to refer to.
constexpr int kHeadlineFollowers = 1000;

// Both tangents are stored as positions, not as offsets, and are the same point: position (0, -7)
// with velocity (-3.3, 0) puts both at (-3.3, -7).
Vexa::PathData::ControlPoint Point(glm::vec2 pos, glm::vec2 velocity) {
    Vexa::PathData::ControlPoint p;
    p.pos = pos;
    p.inTangent = p.outTangent = pos + velocity;
    return p;
}

// A world holding the path owner: a looped loop-the-loop with two event points whose event
// does nothing but count.
struct PathWorld {
    // The order of these members matters: owner is created in world, and path is added to owner.
    // The path also keeps the address of data, so a PathWorld has to stay where it was built.
    engine::World world;
    Vexa::PathData data;
    engine::GameObject* owner = world.CreateGameObject("Paths");
    Vexa::MasterPath* path = owner->AddComponent<Vexa::MasterPath>();

    PathWorld() {
        world.time().fixedDeltaTime = kDt;
        const float k = 3.3f;
        // The five middle points run once round a circle of radius 2 about (0, -5), entering and
        // leaving at (0, -7). The first and last points are the ends of the lead-in and the way
        // out.
        data.controlPoints = {Point({3.5f, 1.5f}, {-2, -6}),   Point({0, -7}, {-k, 0}),
                              Point({-2, -5}, {0, k}),         Point({0, -3}, {k, 0}),
                              Point({2, -5}, {0, -k}),         Point({0, -7}, {-k, 0}),
                              Point({-3.5f, -17.5f}, {-2, -6})};
        path->pathData = &data;
        path->pathName = "loop";
        path->looped = true;
        // Comes after the path's data and looped flag are set, and before the event points, which
        // need the cached length.
        path->CacheSections();
        auto* event = owner->AddComponent<Vexa::EventBase>();
        for (const float at : {0.25f, 0.6f}) {
            Vexa::EventPoint& point = path->eventPoints.emplace_back();
            // The position is a distance along the path, not a fraction: on a path 40 units long
            // the two points would sit at 10 and 24.
            point.positionOnPath = at * path->CachedPathLength();
            point.events.emplace_back(event);
        }
    }
    std::size_t Points() const {
        std::size_t n = 0;
        for (const auto& s : path->cachedSections)
            n += s.points.size();
        return n;
    }
};

struct Row {
    double ns = 0;
    double allocationsPerStep = 0;
};
std::map<std::string, Row> gRows;

// Times the whole world step, not the follower code alone. Random start offsets spread the
// followers over the full length, and the fixed seed repeats the same spread on each call.
void BM_FollowerStep(benchmark::State& state) {
    const int followers = static_cast<int>(state.range(0));
    PathWorld f;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> offset(0, f.path->CachedPathLength());
    std::uniform_real_distribution<float> speed(2, 6);
    for (int i = 0; i < followers; ++i) {
        engine::GameObject* object = f.world.CreateGameObject("Flyer");
        // The object stays inactive until its follower is fully set up, so that the follower
        // starts with its owner, path name, offset and speed in place.
        object->SetActive(false);
        auto* follower = object->AddComponent<Vexa::PathFollower>();
        follower->pathOwner = f.owner;
        follower->pathNames = {"loop"};
        follower->startOffset = offset(rng);
        follower->targetSpeed = speed(rng);
        follower->followDirection = true;
        object->SetActive(true);
    }
    for (int i = 0; i < 50; ++i)
        f.world.Tick(kDt); // started, at speed, every list at its working size
    const long long before = bench::allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        f.world.Tick(kDt);
        ++steps;
    }
    Row& row = gRows["BM_FollowerStep/" + std::to_string(followers)];
    // Assigned, not added up: when the library calls this function several times for one count,
    // the last call's figure stands.
    row.allocationsPerStep = static_cast<double>(bench::allocations.load() - before) / steps;
    // The rate flag multiplies the followers by the iterations and divides by the time; the
    // inversion turns that into time per follower step. 1,000 followers at 50 microseconds a step
    // give 50e-9, in seconds.
    state.counters["per_follower_ns"] = benchmark::Counter(
        static_cast<double>(followers),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FollowerStep)
    ->Arg(1)
    ->Arg(100)
    ->Arg(kHeadlineFollowers)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// What a follower's look-up costs: the next distance a step further on, from its last place.
void BM_SampleFromRememberedPlace(benchmark::State& state) {
    PathWorld f;
    const float length = f.path->CachedPathLength();
    // Lives outside the loop, because each look-up is meant to start from the place the one before
    // it left.
    Vexa::MasterPath::Cursor cursor;
    float t = 0;
    for (auto _ : state) {
        // 0.09 units is one 0.02 s step at speed 4.5, within the 2 to 6 the followers use.
        // Subtracting the length, instead of going back to 0, keeps the overshoot, so the spacing
        // stays even across the seam.
        t += 0.09f;
        if (t > length)
            t -= length;
        benchmark::DoNotOptimize(f.path->Sample(t, Vexa::MasterPath::SampleSpace::world, cursor));
    }
}
BENCHMARK(BM_SampleFromRememberedPlace);

// The distances are drawn before the loop to keep the generator's cost out of the timing. Unlike
// the case above, this one passes no cursor and samples in local space.
void BM_SampleFromNowhere(benchmark::State& state) {
    PathWorld f;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> at(0, f.path->CachedPathLength());
    std::vector<float> distances(1024);
    for (float& d : distances)
        d = at(rng);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            f.path->Sample(distances[i++ & 1023], Vexa::MasterPath::SampleSpace::local));
}
BENCHMARK(BM_SampleFromNowhere);

void BM_ProjectPointToPath(benchmark::State& state) {
    PathWorld f;
    std::mt19937 rng(5);
    // This box encloses all the control points, which reach from (3.5, 1.5) to (-3.5, -17.5), with
    // a margin of half a unit.
    std::uniform_real_distribution<float> x(-4.5f, 4.5f), y(-18, 2);
    std::vector<glm::vec3> points(1024);
    for (glm::vec3& p : points)
        p = {x(rng), y(rng), 0};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.path->ProjectPointToPath(points[i++ & 1023]));
}
BENCHMARK(BM_ProjectPointToPath);

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    bench::RunTimesReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;

    // Builds a temporary world just to count the points, after the benchmarks so that it can't
    // disturb them.
    const std::size_t points = PathWorld().Points();
    std::printf("\nOne looped path of %zu cached points, two event points; a step is one physics "
                "step of the world\n",
                points);
    double headline = 0;
    // These counts must match the registered arguments, since the run name made from each is the
    // key to both its time and its row. A 1,000-follower step of 50,000 ns prints as 50 ns.
    for (const int n : {1, 100, kHeadlineFollowers, 10000}) {
        const std::string name = "BM_FollowerStep/" + std::to_string(n);
        const double perFollower = reporter.NanosecondsOf(name) / n;
        if (n == kHeadlineFollowers)
            headline = perFollower;
        std::printf("followers %6d: %8.1f ns per follower step, %.2f allocations per step\n", n,
                    perFollower, gRows[name].allocationsPerStep);
    }
    std::printf("sample from a remembered place: %6.1f ns\n",
                reporter.NanosecondsOf("BM_SampleFromRememberedPlace"));
    std::printf("sample from nowhere:            %6.1f ns\n",
                reporter.NanosecondsOf("BM_SampleFromNowhere"));
    std::printf("project a point onto the path:  %6.1f ns\n",
                reporter.NanosecondsOf("BM_ProjectPointToPath"));
    std::printf("follower ns=%.1f N=%d\n", headline, kHeadlineFollowers);
    return 0;
}
