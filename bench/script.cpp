// Costs of expression values: a constant, a cached static chunk, a chunk run on every
// evaluation (plain and context-aware, and one with a loop), and a raw lua_pcall of the same
// precompiled chunk with nothing of ours around it (no budget hook), with the ratios of our
// evaluation to the raw call printed at the end. A raw call of the same text outside the
// sandbox shows what the sandbox itself costs a chunk that reads a global.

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
constexpr const char* kLoopChunk =
    "local s = 0 for i = 1, 100 do s = s + i * g_difficulty end return s";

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

Vexa::FzFloatExprValue Chunk(bool isStatic, bool useContext = false, const char* text = kChunk) {
    Vexa::FzFloatExprValue value;
    value.SetExpr(text);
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

void BM_EvalNonStaticLoop(benchmark::State& state) {
    SharedHost();
    const Vexa::FzFloatExprValue value = Chunk(false, false, kLoopChunk);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.Eval());
}
BENCHMARK(BM_EvalNonStaticLoop);

// The host's count hook is taken off while a raw call runs, and put back afterwards.
class WithoutHook {
public:
    explicit WithoutHook(lua_State* L)
        : L_(L), hook_(lua_gethook(L)), mask_(lua_gethookmask(L)), count_(lua_gethookcount(L)) {
        lua_sethook(L, nullptr, 0, 0);
    }
    ~WithoutHook() { lua_sethook(L_, hook_, mask_, count_); }

private:
    lua_State* L_;
    lua_Hook hook_;
    int mask_;
    int count_;
};

// The floor: a function on the registry called and its number read, nothing else.
void RawCalls(benchmark::State& state, lua_State* L, int ref) {
    const WithoutHook unhooked(L);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_pcall(L, 0, 1, 0) != 0)
            state.SkipWithError("the chunk failed");
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
}

// The chunk exactly as the host compiled it (in the sandbox).
void RawChunk(benchmark::State& state, const char* text) {
    engine::LuaHost* host = SharedHost().host;
    RawCalls(state, host->mainState(), host->Compile(text).ref);
}

void BM_RawLuaPcall(benchmark::State& state) {
    RawChunk(state, kChunk);
}
BENCHMARK(BM_RawLuaPcall);

void BM_RawLuaPcallLoop(benchmark::State& state) {
    RawChunk(state, kLoopChunk);
}
BENCHMARK(BM_RawLuaPcallLoop);

// The same text loaded straight into the globals table, as a host without a sandbox would.
void BM_RawLuaPcallOutsideSandbox(benchmark::State& state) {
    lua_State* L = SharedHost().host->mainState();
    if (luaL_loadstring(L, kChunk) != 0) {
        state.SkipWithError("the chunk did not compile");
        return;
    }
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    RawCalls(state, L, ref);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
}
BENCHMARK(BM_RawLuaPcallOutsideSandbox);

void PrintRatio(const bench::RunTimesReporter& reporter, const char* what, const char* ours,
                const char* raw) {
    const double a = reporter.NanosecondsOf(ours);
    const double b = reporter.NanosecondsOf(raw);
    if (a > 0 && b > 0)
        std::printf("%s: %.2f (%.1f ns / %.1f ns)\n", what, a / b, a, b);
}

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
    PrintRatio(reporter, "non-static Eval / raw lua_pcall of the same chunk", "BM_EvalNonStatic",
               "BM_RawLuaPcall");
    PrintRatio(reporter, "the same with a 100-step loop", "BM_EvalNonStaticLoop",
               "BM_RawLuaPcallLoop");
    PrintRatio(reporter, "raw lua_pcall in the sandbox / outside it", "BM_RawLuaPcall",
               "BM_RawLuaPcallOutsideSandbox");
    return 0;
}
