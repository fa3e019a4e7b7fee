// Costs of expression values: a constant, a cached static chunk, a chunk run on every
// evaluation (plain and context-aware), and a raw lua_pcall of the same precompiled chunk, with
// the ratio of our non-static evaluation to the raw call printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <lua.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/RunTimes.h"
#include "engine/core/World.h"
#include "game/script/ExprSlotResolver.h"
#include "game/script/FzExprValue.h"
#include "game/script/LuaMaster.h"
#include "game/script/VexaLuaClient.h"

namespace {

constexpr const char* kChunk = "return 10 * g_difficulty + 2";

// One world with the game's interpreter host for every benchmark.
struct Host {
    Host() {
        world.CreateGameObject("Lua")->AddComponent<Vexa::LuaMaster>();
        host = Vexa::VexaLuaClient::Instance->host();
        host->SetGlobalInteger("g_difficulty", 2);
        context = world.CreateGameObject("Striker");
    }
    engine::World world;
    engine::LuaHost* host = nullptr;
    engine::GameObject* context = nullptr;
};

Host& SharedHost() {
    static Host shared;
    return shared;
}

Vexa::FzFloatExprValue Chunk(bool isStatic, bool useContext = false) {
    Vexa::FzFloatExprValue value;
    value.SetExpr(kChunk);
    value.useSimpleValue = false;
    value.staticValue = isStatic;
    value.useContext = useContext;
    return value;
}

void BM_EvalConstant(benchmark::State& state) {
    const Vexa::FzFloatExprValue value(3.5f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&value);
        benchmark::DoNotOptimize(value.Eval());
    }
}
BENCHMARK(BM_EvalConstant);

void BM_EvalCachedStatic(benchmark::State& state) {
    SharedHost();
    const Vexa::FzFloatExprValue value = Chunk(true);
    value.Eval();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&value);
        benchmark::DoNotOptimize(value.Eval());
    }
}
BENCHMARK(BM_EvalCachedStatic);

void BM_EvalNonStatic(benchmark::State& state) {
    SharedHost();
    const Vexa::FzFloatExprValue value = Chunk(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.Eval());
}
BENCHMARK(BM_EvalNonStatic);

// A context-aware chunk also sets "context_loadoutSlot" first; the lookup here answers at once,
// so the figure is the bridge's own cost on top of the plain case.
void BM_EvalNonStaticWithContext(benchmark::State& state) {
    Host& shared = SharedHost();
    const Vexa::FzFloatExprValue value = Chunk(false, true);
    Vexa::ExprSlotResolver::Install(
        [](const engine::GameObject&) -> std::optional<Vexa::ELoadoutSlot> {
            return Vexa::ELoadoutSlot::striker0;
        });
    for (auto _ : state)
        benchmark::DoNotOptimize(value.Eval(shared.context));
    Vexa::ExprSlotResolver::Install(nullptr);
}
BENCHMARK(BM_EvalNonStaticWithContext);

// The floor: the same chunk precompiled, called and its number read, nothing else.
void BM_RawLuaPcall(benchmark::State& state) {
    engine::LuaHost* host = SharedHost().host;
    lua_State* L = host->mainState();
    const int ref = host->Compile(kChunk).ref;
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_pcall(L, 0, 1, 0) != 0)
            state.SkipWithError("the chunk failed");
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
}
BENCHMARK(BM_RawLuaPcall);

} // namespace

int main(int argc, char** argv) {
    // Short repetitions in random order unless asked otherwise: a ratio of two medians taken
    // side by side holds up on a busy machine.
    std::vector<char*> args(argv, argv + argc);
    std::string defaults[] = {"--benchmark_repetitions=9",
                              "--benchmark_enable_random_interleaving=true",
                              "--benchmark_min_time=0.1"};
    for (std::string& option : defaults) {
        const std::string_view key = std::string_view(option).substr(0, option.find('='));
        bool given = false;
        for (int i = 1; i < argc; ++i)
            given = given || std::string_view(argv[i]).starts_with(key);
        if (!given)
            args.push_back(option.data());
    }
    int count = static_cast<int>(args.size());
    bench::RunTimesReporter reporter;
    if (!bench::RunBenchmarks(count, args.data(), reporter))
        return 1;
    const double ours = reporter.NanosecondsOf("BM_EvalNonStatic");
    const double raw = reporter.NanosecondsOf("BM_RawLuaPcall");
    if (ours > 0 && raw > 0)
        std::printf("non-static Eval / raw lua_pcall of the same chunk: %.2f (%.1f ns / %.1f ns)\n",
                    ours / raw, ours, raw);
    return 0;
}
