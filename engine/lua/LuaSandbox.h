#pragma once

#include <string_view>

struct lua_State;

namespace engine {

// The environments Lua code runs in. Expression chunks come from data files, which may come from
// a mod or a download, so they run in a sandbox; the packaged sources (start-up script and the
// modules it requires) are trusted.
//
// - The globals table of the state holds what every chunk may read: the game's globals (written
//   raw by the host), whatever trusted code defines, the base functions that stay inside the
//   program, and read-only proxies of string (without dump), math, table and, under LuaJIT, bit.
//   The pattern functions of string refuse matches that could run for minutes in C.
// - Chunks see that table through an empty environment whose metatable is hidden: they can read
//   every global, set none, and change no library; `_G` is that environment.
// - Trusted code runs in an environment that adds the rest (require, package, debug, coroutine,
//   load and friends, the real library tables) and writes new globals through to the shared
//   table; its `_G` is the shared table.
//
// Everything loads as text: binary chunks (which can crash the interpreter) are refused.
class LuaSandbox {
public:
    // Splits the globals of a state whose standard libraries are open; run under lua_cpcall.
    static void Build(lua_State* L);

    // Compiles `text` under `chunkName` ("=chunk", "@startup.lua"); pushes the function, or the
    // error message, and returns the interpreter's status.
    static int LoadText(lua_State* L, std::string_view text, const char* chunkName);

    // Gives the function on top of the stack the chunk environment, or the trusted one.
    static void UseChunkEnvironment(lua_State* L);
    static void UseTrustedEnvironment(lua_State* L);

    // Whether `text` may run an instruction more than once: it holds a loop or a function
    // keyword ("while", "for", "repeat", "goto", "function") as a whole word anywhere, strings
    // and comments included. Without one, a chunk's own code runs straight through and it
    // cannot make a function for a library to call back, so its work is bounded by its length
    // (and the library calls it makes; the trusted functions it calls must be bounded too).
    static bool MayLoop(std::string_view text);

    // Matches whose estimated work (LuaPatternCost) is above 2^this are refused.
    static constexpr double kPatternLog2Limit = 28;
};

} // namespace engine
