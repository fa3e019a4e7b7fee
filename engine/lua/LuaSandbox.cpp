#include "engine/lua/LuaSandbox.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <lua.hpp>

#include "engine/lua/LuaPatternCost.h"

namespace engine {

namespace {

// Registry keys of the two environments (their addresses are the keys).
char chunkEnvironmentKey;
char trustedEnvironmentKey;

// Base functions a chunk may call: none loads code, reaches a function's environment, makes
// userdata, drives the collector or writes past a metatable.
constexpr std::string_view kChunkBaseFunctions[] = {
    "assert",   "error",    "getmetatable", "ipairs", "next",   "pairs",
    "pcall",    "print",    "rawequal",     "rawget", "select", "setmetatable",
    "tonumber", "tostring", "type",         "unpack", "xpcall", "_VERSION",
};

struct SharedLibrary {
    const char* name;
    std::initializer_list<std::string_view> withheld;
};

const SharedLibrary kSharedLibraries[] = {
    {LUA_STRLIBNAME, {"dump"}},
    {LUA_MATHLIBNAME, {}},
    {LUA_TABLIBNAME, {}},
#if VEXA_LUAJIT
    {LUA_BITLIBNAME, {}},
#endif
};

constexpr const char* kPatternFunctions[] = {"find", "match", "gmatch", "gsub"};

constexpr std::string_view kLoopKeywords[] = {"while", "for", "repeat", "goto", "function"};

// Narrower than either interpreter's identifiers, so every real keyword counts as a word here.
bool IsWordByte(char c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool HasWord(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordByte(text[at - 1]);
        const std::size_t end = at + word.size();
        if (startsWord && (end == text.size() || !IsWordByte(text[end])))
            return true;
    }
    return false;
}

bool IsChunkBaseFunction(lua_State* L, int key) {
    if (lua_type(L, key) != LUA_TSTRING)
        return false;
    std::size_t length = 0;
    const char* name = lua_tolstring(L, key, &length);
    return std::ranges::find(kChunkBaseFunctions, std::string_view(name, length)) !=
           std::end(kChunkBaseFunctions);
}

// What a message shows of the key being written.
const char* KeyText(lua_State* L, int key) {
    return lua_type(L, key) == LUA_TSTRING || lua_type(L, key) == LUA_TNUMBER
               ? lua_tostring(L, key)
               : luaL_typename(L, key);
}

// __newindex of the chunk environment.
int RefuseGlobal(lua_State* L) {
    return luaL_error(L, "assignment to global '%s': chunks cannot set globals (use a local)",
                      KeyText(L, 2));
}

// __newindex of a library proxy; upvalue 1 is the library's name.
int RefuseLibraryWrite(lua_State* L) {
    return luaL_error(L, "%s.%s cannot be changed: the libraries are shared and read-only",
                      lua_tostring(L, lua_upvalueindex(1)), KeyText(L, 2));
}

// string.find/match/gmatch/gsub; upvalue 1 is the library function, 2 its name.
int GuardedPatternFunction(lua_State* L) {
    std::size_t subjectLength = 0;
    luaL_checklstring(L, 1, &subjectLength);
    std::size_t patternLength = 0;
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const char* name = lua_tostring(L, lua_upvalueindex(2));
    const bool plainFind = std::string_view(name) == "find" && lua_toboolean(L, 4);
    const double log2Steps =
        plainFind ? LuaPatternCost::Log2PlainSteps(subjectLength, patternLength)
                  : LuaPatternCost::Log2Steps(subjectLength, {pattern, patternLength});
    if (log2Steps > LuaSandbox::kPatternLog2Limit) {
        constexpr std::size_t kShown = 40;
        lua_pushlstring(L, pattern, std::min(patternLength, kShown));
        return luaL_error(L, "string.%s: the pattern '%s%s' could run too long on %d bytes", name,
                          lua_tostring(L, -1), patternLength > kShown ? "..." : "",
                          static_cast<int>(subjectLength));
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// xpcall for chunks: the handler runs once the failed call has unwound, not where the error was
// raised. An error from the instruction budget is raised inside the count hook, where further
// hooks are off, so a handler run there could loop for ever; and chunks have no debug library
// to look at the failed stack with anyway.
int ChunkXpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_pushvalue(L, 2);
    lua_insert(L, 1);
    lua_remove(L, 3); // handler, function, arguments...
    if (lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L); // true, results...
    }
    lua_pushvalue(L, 1);
    lua_insert(L, -2);
    lua_pcall(L, 1, 1, 0); // the handler's result, or its own error
    lua_pushboolean(L, 0);
    lua_replace(L, 1);
    return 2;
}

// Moves every global that chunks may not see from the globals table into the table at `trusted`.
void MoveTrustedOnlyGlobals(lua_State* L, int trusted) {
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (IsChunkBaseFunction(L, -2)) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, trusted); // trusted[key] = value
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, LUA_GLOBALSINDEX); // clearing an entry keeps lua_next valid
    }
}

// A copy of the table at `library` without the withheld names; pushed.
void PushLibraryCopy(lua_State* L, int library, const SharedLibrary& shared) {
    lua_newtable(L);
    lua_pushnil(L);
    while (lua_next(L, library) != 0) {
        const bool withheld =
            lua_type(L, -2) == LUA_TSTRING &&
            std::ranges::find(shared.withheld, std::string_view(lua_tostring(L, -2))) !=
                shared.withheld.end();
        if (withheld) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -4);
    }
}

void GuardPatternFunctions(lua_State* L, int copy) {
    for (const char* name : kPatternFunctions) {
        lua_getfield(L, copy, name);
        lua_pushstring(L, name);
        lua_pushcclosure(L, GuardedPatternFunction, 2);
        lua_setfield(L, copy, name);
    }
}

// A userdata that reads through to the table at `backing` and refuses every write; pushed.
void PushReadOnlyProxy(lua_State* L, int backing, const char* name) {
    lua_newuserdata(L, 0);
    lua_newtable(L);
    lua_pushvalue(L, backing);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, name);
    lua_pushcclosure(L, RefuseLibraryWrite, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
}

// Methods on strings ("x"):rep(3) read the chunk's copy, and the metatable cannot be reached.
void PointStringMethodsAt(lua_State* L, int copy) {
    lua_pushliteral(L, "");
    if (lua_getmetatable(L, -1)) {
        lua_pushvalue(L, copy);
        lua_setfield(L, -2, "__index");
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void ShareLibraries(lua_State* L, int trusted) {
    for (const SharedLibrary& shared : kSharedLibraries) {
        lua_getfield(L, trusted, shared.name);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        const int library = lua_gettop(L);
        PushLibraryCopy(L, library, shared);
        const int copy = lua_gettop(L);
        if (std::string_view(shared.name) == LUA_STRLIBNAME) {
            GuardPatternFunctions(L, copy);
            PointStringMethodsAt(L, copy);
        }
        PushReadOnlyProxy(L, copy, shared.name);
        lua_setfield(L, LUA_GLOBALSINDEX, shared.name);
        lua_pop(L, 2); // copy, library
    }
}

void PushChunkEnvironment(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, RefuseGlobal);
    lua_setfield(L, -2, "__newindex");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
}

// New globals of trusted code land in the shared table, where chunks read them.
void LinkTrustedEnvironment(lua_State* L, int trusted) {
    lua_newtable(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, trusted);
}

void UseEnvironment(lua_State* L, void* key) {
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_setfenv(L, -2);
}

void StoreInRegistry(lua_State* L, void* key, int value) {
    lua_pushlightuserdata(L, key);
    lua_pushvalue(L, value);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

} // namespace

void LuaSandbox::Build(lua_State* L) {
    lua_newtable(L);
    const int trusted = lua_gettop(L);
    MoveTrustedOnlyGlobals(L, trusted); // `_G` (the shared table) moves too
    // Trusted code keeps the real xpcall (a handler may want the failed stack).
    lua_getfield(L, LUA_GLOBALSINDEX, "xpcall");
    lua_setfield(L, trusted, "xpcall");
    lua_pushcfunction(L, ChunkXpcall);
    lua_setfield(L, LUA_GLOBALSINDEX, "xpcall");
    ShareLibraries(L, trusted);
    PushChunkEnvironment(L);
    const int chunk = lua_gettop(L);
    lua_pushvalue(L, chunk);
    lua_setfield(L, LUA_GLOBALSINDEX, "_G");
    LinkTrustedEnvironment(L, trusted);
    StoreInRegistry(L, &chunkEnvironmentKey, chunk);
    StoreInRegistry(L, &trustedEnvironmentKey, trusted);
    lua_pop(L, 2);
}

int LuaSandbox::LoadText(lua_State* L, std::string_view text, const char* chunkName) {
    if (!text.empty() && text.front() == LUA_SIGNATURE[0]) {
        const char* shown = *chunkName == '=' || *chunkName == '@' ? chunkName + 1 : chunkName;
        lua_pushfstring(L, "%s: a binary chunk is refused (chunks load as text only)", shown);
        return LUA_ERRSYNTAX;
    }
#if VEXA_LUAJIT
    // LuaJIT also takes bytecode after a "#" first line; mode "t" refuses it wherever it starts.
    return luaL_loadbufferx(L, text.data(), text.size(), chunkName, "t");
#else
    return luaL_loadbuffer(L, text.data(), text.size(), chunkName);
#endif
}

bool LuaSandbox::MayLoop(std::string_view text) {
    return std::ranges::any_of(kLoopKeywords,
                               [&](std::string_view word) { return HasWord(text, word); });
}

void LuaSandbox::UseChunkEnvironment(lua_State* L) {
    UseEnvironment(L, &chunkEnvironmentKey);
}

void LuaSandbox::UseTrustedEnvironment(lua_State* L) {
    UseEnvironment(L, &trustedEnvironmentKey);
}

} // namespace engine
