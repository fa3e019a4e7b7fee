#pragma once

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
};

// Ends runaway chunks: a count hook spends an instruction budget, and the state's allocator
// refuses to grow past a memory cap. Both are in force only between Begin and End, so trusted
// scripts and the host's own writes (which run outside any protected call) are never refused.
//
// A chunk cannot hold on by catching the error with pcall: once a limit is hit, every further
// instruction raises again until the run ends.
class LuaLimiter {
public:
    enum class Stop : std::uint8_t { None, Budget, Memory };
    // Instructions between two calls of the hook.
    static constexpr int kHookInterval = 1000;

    // The state of the run that was going on before Begin (runs may nest).
    struct Outer {
        bool active;
        Stop stop;
        std::uint64_t stepsLeft;
    };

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

    Outer Begin() {
        const Outer outer{active_, stop_, stepsLeft_};
        active_ = true;
        stop_ = Stop::None;
        stepsLeft_ = budgetSteps_;
        return outer;
    }
    // Ends the run and says whether a limit stopped it.
    Stop End(lua_State* L, const Outer& outer) {
        const Stop stop = stop_;
        active_ = outer.active;
        stop_ = outer.stop;
        stepsLeft_ = outer.stepsLeft;
        if (everyInstruction_)
            Relax(L);
        return stop;
    }

    // "ran past its budget of 10000000 instructions", "reached the memory cap of 64 MiB".
    std::string Describe(Stop stop) const;

private:
    static void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
    static void Hook(lua_State* L, lua_Debug* ar);
    // Back to one hook call per interval unless the outer run is being ended too.
    void Relax(lua_State* L);

    LuaLimits limits_;
    std::uint64_t budgetSteps_ = 0;
    bool active_ = false;
    Stop stop_ = Stop::None;
    std::uint64_t stepsLeft_ = 0;
    // The hook runs on every instruction (a stopped run is being ended).
    bool everyInstruction_ = false;
    std::size_t bytesInUse_ = 0;
    void* (*baseAllocate_)(void*, void*, std::size_t, std::size_t) = nullptr;
    void* baseAllocateData_ = nullptr;
};

} // namespace engine
