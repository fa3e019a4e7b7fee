#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;

namespace Vexa::fuzz {

// An instruction budget and a memory cap on one Lua state, for fuzzing chunks: without them an
// endless loop or a runaway allocation in an input would stop the fuzz run (a timeout, an
// out-of-memory report) instead of failing the evaluation. Either limit raises a Lua error in
// the chunk, which the host reports as a failed evaluation. Under LuaJIT the compiler is
// switched off for the state: compiled loops do not call the count hook.
//
// One state at a time; Remove() before the state is closed.
class LuaFuzzLimits {
public:
    static constexpr std::int64_t kInstructions = 1'000'000;
    static constexpr std::int64_t kMemoryBytes = 32 << 20;

    void Install(lua_State* state);
    void Remove();

private:
    static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);

    lua_State* state_ = nullptr;
    // The state's own allocator, which every request still goes to.
    void* (*allocate_)(void*, void*, std::size_t, std::size_t) = nullptr;
    void* allocatorData_ = nullptr;
    // Bytes allocated since Install (blocks from before it may make it negative).
    std::int64_t used_ = 0;
};

} // namespace Vexa::fuzz
