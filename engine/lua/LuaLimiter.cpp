/*
 * Enforces the limits by standing in two places where Lua calls back: the allocator, which counts
 * bytes and refuses growth, and the count hook, which spends steps and reads the clock. Both
 * record the cause in stop_, which the hook turns into a Lua error and End reports to the caller.
 * Attach must come before any run, and Detach before the state is closed.
 */
#include "engine/lua/LuaLimiter.h"

#include <algorithm>

#include <lua.hpp>

#include "engine/log/Format.h"

namespace engine {

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The allocator's user data doubles as the route back to the limiter, so this holds only between
// Attach and Detach.
LuaLimiter& LimiterOf(lua_State* L) {
    void* limiter = nullptr;
    lua_getallocf(L, &limiter);
    return *static_cast<LuaLimiter*>(limiter);
}

} // namespace

void LuaLimiter::Attach(lua_State* L) {
    baseAllocate_ = lua_getallocf(L, &baseAllocateData_);
    // Blocks allocated earlier must be included, since freeing them later subtracts their size.
    // Lua reports whole KiB and the remainder separately: 23 and 512 give 24064 bytes.
    bytesInUse_ = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                  static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
    // The state's own allocator stays underneath (LuaJIT's is faster than malloc, and 64-bit
    // builds without GC64 accept no other); this one only counts and refuses.
    lua_setallocf(L, Allocate, this);
    SetLimits(limits_);
}

void LuaLimiter::Detach(lua_State* L) {
    lua_sethook(L, nullptr, 0, 0);
    lua_setallocf(L, baseAllocate_, baseAllocateData_);
}

void LuaLimiter::SetLimits(const LuaLimits& limits) {
    limits_ = limits;
    // The default gives 10000000 / 1000 = 10000 steps. A budget below one interval gives 0, so the
    // first hook call stops the run. A run under way keeps the steps it has left.
    budgetSteps_ = limits.instructionBudget / kHookInterval;
}

std::string LuaLimiter::Describe(Stop stop) const {
    switch (stop) {
    case Stop::Budget:
        return Format("ran past its budget of {0} instructions", limits_.instructionBudget);
    case Stop::Time:
        return Format("ran past its time limit of {0} ms", limits_.timeLimit.count());
    case Stop::Memory:
        if (limits_.memoryCap % kMiB == 0)
            return Format("reached the memory cap of {0} MiB", limits_.memoryCap / kMiB);
        return Format("reached the memory cap of {0} bytes", limits_.memoryCap);
    case Stop::None:
        break;
    }
    return "was not stopped";
}

void* LuaLimiter::Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& limiter = *static_cast<LuaLimiter*>(ud);
    // Shrinking and freeing never fail (Lua relies on that); only growth during a run is capped.
    if (limiter.active_ && newSize > oldSize &&
        newSize - oldSize >
            limiter.limits_.memoryCap - std::min(limiter.bytesInUse_, limiter.limits_.memoryCap)) {
        limiter.stop_ = Stop::Memory;
        return nullptr;
    }
    void* result = limiter.baseAllocate_(limiter.baseAllocateData_, block, oldSize, newSize);
    // A null result is a success when freeing; after a failed growth the old block still exists,
    // so the count stays.
    if (result || newSize == 0) {
        limiter.bytesInUse_ -= std::min(limiter.bytesInUse_, oldSize);
        limiter.bytesInUse_ += newSize;
    }
    return result;
}

void LuaLimiter::Hook(lua_State* L, lua_Debug*) {
    LuaLimiter& limiter = LimiterOf(L);
    if (!limiter.active_)
        return;
    // The allocator may already have recorded a memory stop, in which case the error is raised
    // without spending a step.
    if (limiter.stop_ == Stop::None) {
        limiter.Spend();
        if (limiter.stop_ == Stop::None)
            return;
    }
    if (!limiter.everyInstruction_) {
        // A pcall in the chunk may catch this error; the next instruction raises it again.
        lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
        limiter.everyInstruction_ = true;
    }
    lua_pushstring(L, "the chunk was stopped by the interpreter's limits");
    lua_error(L);
}

void LuaLimiter::Spend() {
    // Tested before the decrement, as the unsigned counter would wrap at 0.
    if (stepsLeft_ == 0) {
        stop_ = Stop::Budget;
        return;
    }
    --stepsLeft_;
    const auto now = std::chrono::steady_clock::now();
    if (startedAt_ == std::chrono::steady_clock::time_point{})
        startedAt_ = now;
    else if (now - startedAt_ > limits_.timeLimit)
        stop_ = Stop::Time;
}

void LuaLimiter::HookOn(lua_State* L) {
    stepsLeft_ = budgetSteps_;
    startedAt_ = {};
    lua_sethook(L, Hook, LUA_MASKCOUNT, kHookInterval);
    hooked_ = true;
}

void LuaLimiter::HookOff(lua_State* L) {
    lua_sethook(L, nullptr, 0, 0);
    hooked_ = false;
    // Without this reset, the next stopped run would not switch its hook to every instruction.
    everyInstruction_ = false;
}

} // namespace engine
