/*
 * Bounds a Lua state by routing its allocations through a counting allocator and by counting
 * instructions in a hook. Install starts both budgets afresh; Remove puts the saved allocator
 * back. The hook's counter is shared by the whole file, hence one state at a time.
 */
#include "fuzz/LuaFuzzLimits.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#if VEXA_LUAJIT
#include <luajit.h>
#endif
}

namespace Vexa::fuzz {

namespace {

constexpr int kHookEvery = 1000;
// Hook calls left for the chunk being run; one state at a time.
std::int64_t hookCallsLeft = 0;

void CountHook(lua_State* state, lua_Debug*) {
    // The budget gives 1,000,000 / 1000 = 1000 calls, and the next one raises the error. The
    // counter stays negative, so a chunk that catches the error is stopped again at the next hook
    // call.
    if (--hookCallsLeft < 0)
        luaL_error(state, "instruction budget exceeded");
}

} // namespace

void LuaFuzzLimits::Install(lua_State* state) {
    state_ = state;
    used_ = 0;
    allocate_ = lua_getallocf(state, &allocatorData_);
    lua_setallocf(state, &LuaFuzzLimits::Allocate, this);
    hookCallsLeft = kInstructions / kHookEvery;
    lua_sethook(state, CountHook, LUA_MASKCOUNT, kHookEvery);
#if VEXA_LUAJIT
    luaJIT_setmode(state, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
#endif
}

void LuaFuzzLimits::Remove() {
    if (!state_)
        return;
    lua_sethook(state_, nullptr, 0, 0);
    lua_setallocf(state_, allocate_, allocatorData_);
    state_ = nullptr;
}

void* LuaFuzzLimits::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& limits = *static_cast<LuaFuzzLimits*>(self);
    // For a new block Lua may pass a type tag instead of a size, so oldSize counts only when there
    // is a block.
    const std::int64_t before = block ? static_cast<std::int64_t>(oldSize) : 0;
    const std::int64_t growth = static_cast<std::int64_t>(newSize) - before;
    // Shrinking and freeing are never refused here, even over the cap.
    if (growth > 0 && limits.used_ + growth > kMemoryBytes)
        return nullptr;
    void* result = limits.allocate_(limits.allocatorData_, block, oldSize, newSize);
    // A null result is success when freeing; a failed growth leaves the old block in place and the
    // count unchanged.
    if (result || newSize == 0)
        limits.used_ += growth;
    return result;
}

} // namespace Vexa::fuzz
