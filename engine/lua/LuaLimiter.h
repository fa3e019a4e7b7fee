#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;
struct lua_Debug;

namespace engine {

// How far one expression chunk may go before it is stopped.
struct LuaLimits {
    // Lua instructions one run may execute, trusted functions it calls included (counted in
    // steps of LuaLimiter::kHookInterval, so the real figure may be up to one step more).
    std::uint64_t instructionBudget = 10'000'000;
    // Bytes the whole state may hold while a chunk runs.
    std::size_t memoryCap = std::size_t{64} << 20;
    // Wall-clock time of one run, for work the instruction count does not see: a library call
    // is one instruction however long it takes (table.insert at the front of a big table,
    // string.rep of a large string). Checked at each hook call, so a run may overshoot it by
    // up to kHookInterval instructions.
    std::chrono::milliseconds timeLimit{500};
};

// Ends runaway chunks: a count hook spends an instruction budget and watches a time limit, and
// the state's allocator refuses to grow past a memory cap. They are in force only between
// Begin and End, so trusted scripts and the host's own writes (which run outside any protected
// call) are never refused.
//
// The hook is on only during counted runs: a chunk that cannot loop (LuaSandbox::MayLoop) runs
// each of its instructions at most once, so it is run without the hook and its per-instruction
// cost. The memory cap holds for every run.
//
// A chunk cannot hold on by catching the error with pcall: once a limit is hit, every further
// instruction raises again until the run ends.
class LuaLimiter {
public:
    enum class Stop : std::uint8_t { None, Budget, Time, Memory };
    // Instructions between two calls of the hook.
    static constexpr int kHookInterval = 1000;

    LuaLimiter() = default;
    LuaLimiter(const LuaLimiter&) = delete;
    LuaLimiter& operator=(const LuaLimiter&) = delete;

    // Puts the counting allocator and the hook on a new state.
    void Attach(lua_State* L);
    // Gives the state its own allocator back; call before lua_close.
    void Detach(lua_State* L);

    void SetLimits(const LuaLimits& limits);
    const LuaLimits& limits() const { return limits_; }
    // Bytes the state holds now.
    std::size_t bytesInUse() const { return bytesInUse_; }

    // Starts a run, under the count hook when `counted`; false when one is going on already (a
    // chunk run from inside another shares its limits).
    bool Begin(lua_State* L, bool counted) {
        if (counted && !hooked_)
            HookOn(L);
        if (active_)
            return false;
        active_ = true;
        stop_ = Stop::None;
        return true;
    }
    // Ends the run if `began` started it, and says whether a limit stopped it.
    Stop End(lua_State* L, bool began) {
        if (!began)
            return stop_;
        active_ = false;
        if (hooked_)
            HookOff(L);
        return stop_;
    }

    // "ran past its budget of 10000000 instructions", "ran past its time limit of 500 ms",
    // "reached the memory cap of 64 MiB".
    std::string Describe(Stop stop) const;

private:
    static void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
    static void Hook(lua_State* L, lua_Debug* ar);
    // Sets stop_ when this hook call finds the budget spent or the time up.
    void Spend();
    // Starts the budget and the clock with the hook.
    void HookOn(lua_State* L);
    void HookOff(lua_State* L);

    LuaLimits limits_;
    std::uint64_t budgetSteps_ = 0;
    bool active_ = false;
    Stop stop_ = Stop::None;
    std::uint64_t stepsLeft_ = 0;
    bool hooked_ = false;
    // Taken at the run's first hook call, so a run that ends before one reads no clock.
    std::chrono::steady_clock::time_point startedAt_;
    // The hook runs on every instruction (a stopped run is being ended).
    bool everyInstruction_ = false;
    std::size_t bytesInUse_ = 0;
    void* (*baseAllocate_)(void*, void*, std::size_t, std::size_t) = nullptr;
    void* baseAllocateData_ = nullptr;
};

} // namespace engine
