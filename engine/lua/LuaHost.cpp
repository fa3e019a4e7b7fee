/*
 * Runs Lua text in one interpreter state and turns its failures into C++ exceptions. Source text
 * becomes a function on the Lua stack, gets either the chunk or the trusted environment, and is
 * then called under lua_pcall. Compile keeps chunk functions in the registry and hands out
 * handles, which CallNumber and CallString push back and run between the limiter's Begin and End.
 * Packaged sources take another path: LoadThroughHost serves require, loadfile, dofile and RunFile
 * alike. The helpers pass values and error messages on the Lua stack, so each one's stack effect
 * is part of its contract.
 */
#include "engine/lua/LuaHost.h"

#include <atomic>

#include <lua.hpp>

#include "engine/log/Log.h"
#include "engine/lua/LuaSandbox.h"

namespace engine {

namespace {

// Starts at 1 so that a default LuaChunk, whose host is 0, matches no host.
std::atomic<std::uint64_t> nextSerial{1};

// Works only inside closures pushed with the host as their first upvalue, as OpenLibraries does
// for LoadFile, DoFile and PackagedSearcher. The raw pointer stays good because a LuaHost cannot
// be copied or moved and closes its state in its destructor.
LuaHost* HostOf(lua_State* L) {
    return static_cast<LuaHost*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The error value on top of the stack as text, popped.
std::string PopErrorText(lua_State* L) {
    std::string text;
    // lua_tostring gives null for anything but a string or number, so error({}) ends up as "(error
    // object is a table value)". The text is copied before the pop, after which Lua may collect
    // the string.
    if (const char* message = lua_tostring(L, -1)) {
        text = message;
    } else {
        text = std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
    }
    lua_pop(L, 1);
    return text;
}

// Missing and Broken both leave a message on the stack. They are kept apart for PackagedSearcher,
// where a missing source lets require go on but one that does not compile must end the search.
enum class LoadStatus { Loaded, Missing, Broken };

// Reads `file` through the host's loader and compiles it under "@file" for the trusted
// environment; pushes the function, or an error message. Only Lua-owned memory is live when Lua may
// raise, so this is safe with interpreters that unwind with longjmp.
LoadStatus LoadThroughHost(lua_State* L, LuaHost& host, const char* file) {
    int status = 0;
    {
        std::string error;
        std::optional<std::string> text;
        // The loader is arbitrary C++ and this may run beneath Lua frames, so its standard
        // exceptions are turned into the error text here.
        try {
            if (host.sourceLoader())
                text = host.sourceLoader()(file, &error);
            else
                error = "no Lua sources are packaged";
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!text) {
            lua_pushfstring(L, "cannot read '%s': %s", file, error.c_str());
            return LoadStatus::Missing;
        }
        // The "@" tells Lua that the rest is a file name, so messages read like "startup.lua:3:
        // ...".
        const std::string chunkName = std::string("@") + file;
        status = LuaSandbox::LoadText(L, *text, chunkName.c_str());
    }
    if (status != 0)
        return LoadStatus::Broken;
    LuaSandbox::UseTrustedEnvironment(L);
    return LoadStatus::Loaded;
}

// package.loaders entry: finds "a.b" as the packaged source "a/b.lua".
int PackagedSearcher(lua_State* L) {
    const char* module = luaL_checkstring(L, 1);
    LuaHost* host = HostOf(L);
    // The file name is built on the Lua stack to stay longjmp-safe.
    luaL_gsub(L, module, ".", "/");
    lua_pushstring(L, ".lua");
    lua_concat(L, 2);
    // The pointer belongs to the string on the stack, which must stay there until the error
    // message below has been formatted.
    const char* file = lua_tostring(L, -1);
    switch (LoadThroughHost(L, *host, file)) {
    case LoadStatus::Loaded:
        return 1;
    case LoadStatus::Missing: // "not found" for require, which goes on to its next searcher
        lua_pushfstring(L, "\n\t%s", lua_tostring(L, -1));
        return 1;
    case LoadStatus::Broken:
        break;
    }
    return luaL_error(L, "error loading module '%s' from packaged source '%s':\n\t%s", module, file,
                      lua_tostring(L, -1));
}

// Follows Lua's own loadfile convention: the function on success, otherwise nil and the message.
// The insert moves nil beneath the message that LoadThroughHost left on top.
int LoadFile(lua_State* L) {
    const char* file = luaL_checkstring(L, 1);
    if (LoadThroughHost(L, *HostOf(L), file) == LoadStatus::Loaded)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int DoFile(lua_State* L) {
    const char* file = luaL_checkstring(L, 1);
    // Drops extra arguments so that the file name is the only value below the results. With three
    // results the top is then 4, and 4 - 1 is the count returned.
    lua_settop(L, 1);
    if (LoadThroughHost(L, *HostOf(L), file) != LoadStatus::Loaded)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// print(...) as Lua's own, into the engine log.
int Print(lua_State* L) {
    const int n = lua_gettop(L);
    luaL_Buffer buffer;
    // Looked up on each call, so a script that replaces the global tostring changes what print
    // writes. It lands at index n + 1, below anything the buffer pushes, and so keeps that index
    // throughout the loop.
    lua_getglobal(L, "tostring");
    luaL_buffinit(L, &buffer);
    for (int i = 1; i <= n; ++i) {
        // The separator goes in before the value is pushed: the buffer may use the stack.
        if (i > 1)
            luaL_addchar(&buffer, '\t');
        lua_pushvalue(L, n + 1); // tostring
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1))
            return luaL_error(L, "'tostring' must return a string to 'print'");
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    Log::Info("[lua] {0}", std::string_view(text, length));
    return 0;
}

// Reached only by an error outside any protected call. Lua ends the process once this function
// returns, so the log line is the last chance to report the cause.
int Panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    Log::Error("[lua] unprotected error: {0}", message ? message : "(no message)");
    return 0;
}

// The value to store is on top of the stack and is popped. A relative `table` index is counted
// with that value in place, so -2 is the table just beneath it.
void SetField(lua_State* L, int table, const char* key) {
    lua_setfield(L, table, key);
}

// Runs under lua_cpcall, so a failure while opening becomes a status, not a panic.
int OpenLibraries(lua_State* L) {
    auto* host = static_cast<LuaHost*>(lua_touserdata(L, 1));
    const luaL_Reg libraries[] = {
        {"", luaopen_base},
        {LUA_LOADLIBNAME, luaopen_package},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_DBLIBNAME, luaopen_debug},
#if VEXA_LUAJIT
        {LUA_BITLIBNAME, luaopen_bit},
#endif
    };
    for (const luaL_Reg& library : libraries) {
        // Openers are called through Lua, not directly, because Lua 5.1's package library sets the
        // environment of the C function that is running.
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }

    // Nothing that reaches the file system or native code: sources come through the host.
    lua_pushlightuserdata(L, host);
    lua_pushcclosure(L, LoadFile, 1);
    SetField(L, LUA_GLOBALSINDEX, "loadfile");
    lua_pushlightuserdata(L, host);
    lua_pushcclosure(L, DoFile, 1);
    SetField(L, LUA_GLOBALSINDEX, "dofile");
    lua_pushcfunction(L, Print);
    SetField(L, LUA_GLOBALSINDEX, "print");

    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushnil(L);
    SetField(L, -2, "loadlib");
    lua_pushstring(L, "");
    SetField(L, -2, "path");
    lua_pushstring(L, "");
    SetField(L, -2, "cpath");
    // Searchers: the preload table first (as Lua's own), then the packaged sources.
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 1);
    lua_newtable(L);
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushlightuserdata(L, host);
    lua_pushcclosure(L, PackagedSearcher, 1);
    lua_rawseti(L, -2, 2);
    // The stack here is package, old list, new list, which puts package at -3.
    SetField(L, -3, "loaders");
    lua_pop(L, 2); // old loaders, package

    // debug.debug reads commands from standard input.
    lua_getglobal(L, LUA_DBLIBNAME);
    lua_pushnil(L);
    SetField(L, -2, "debug");
    lua_pop(L, 1);

    // Comes last, once the globals above have been replaced or removed.
    LuaSandbox::Build(L);
    return 0;
}

} // namespace

LuaHost::LuaHost() : serial_(nextSerial.fetch_add(1)) {
    state_ = luaL_newstate();
    if (!state_)
        throw LuaError("cannot create a Lua state (out of memory)");
    // Attached before the libraries are opened, so that their allocations are counted too.
    limiter_.Attach(state_);
    lua_atpanic(state_, Panic);
#if VEXA_LUAJIT
    // Compiled traces never call the count hook, so a loop could outrun the budget.
    luaJIT_setmode(state_, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
#endif
    // A constructor that throws gets no destructor call, so this branch has to close the state
    // itself. The message is copied out first because lua_close frees the string it comes from.
    if (lua_cpcall(state_, OpenLibraries, this) != 0) {
        const std::string message = PopErrorText(state_);
        limiter_.Detach(state_);
        lua_close(state_);
        throw LuaError("cannot open the Lua libraries: " + message);
    }
}

LuaHost::~LuaHost() {
    // The state's first allocator must be back in place before lua_close releases everything
    // through it.
    limiter_.Detach(state_);
    lua_close(state_);
}

void LuaHost::SetGlobal(std::string_view name, double value) {
    lua_pushlstring(state_, name.data(), name.size());
    lua_pushnumber(state_, value);
    lua_rawset(state_, LUA_GLOBALSINDEX);
}

void LuaHost::SetGlobalInteger(std::string_view name, long long value) {
    lua_pushlstring(state_, name.data(), name.size());
    // Lua 5.1 has no integer type. With the usual double as lua_Number, values beyond 2^53 are
    // rounded: 9007199254740993 is stored as 9007199254740992.
    lua_pushnumber(state_, static_cast<lua_Number>(value));
    lua_rawset(state_, LUA_GLOBALSINDEX);
}

void LuaHost::SetGlobalString(std::string_view name, std::string_view value) {
    lua_pushlstring(state_, name.data(), name.size());
    lua_pushlstring(state_, value.data(), value.size());
    lua_rawset(state_, LUA_GLOBALSINDEX);
}

void LuaHost::SetGlobalNil(std::string_view name) {
    lua_pushlstring(state_, name.data(), name.size());
    lua_pushnil(state_);
    lua_rawset(state_, LUA_GLOBALSINDEX);
}

std::optional<double> LuaHost::GetGlobalNumber(std::string_view name) const {
    lua_pushlstring(state_, name.data(), name.size());
    lua_rawget(state_, LUA_GLOBALSINDEX);
    std::optional<double> value;
    // Checks the type itself, so a global holding the string "5" gives nullopt, whereas CallNumber
    // would convert such a result.
    if (lua_type(state_, -1) == LUA_TNUMBER)
        value = lua_tonumber(state_, -1);
    lua_pop(state_, 1);
    return value;
}

std::optional<std::string> LuaHost::GetGlobalString(std::string_view name) const {
    lua_pushlstring(state_, name.data(), name.size());
    lua_rawget(state_, LUA_GLOBALSINDEX);
    std::optional<std::string> value;
    if (lua_type(state_, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(state_, -1, &length);
        // Copied with its length, so embedded NULs survive, and before the pop, while the stack
        // still keeps the string alive.
        value.emplace(text, length);
    }
    lua_pop(state_, 1);
    return value;
}

bool LuaHost::HasGlobalTable(std::string_view name) const {
    lua_pushlstring(state_, name.data(), name.size());
    lua_rawget(state_, LUA_GLOBALSINDEX);
    const bool isTable = lua_istable(state_, -1);
    lua_pop(state_, 1);
    return isTable;
}

void LuaHost::CreateGlobalTable(std::string_view name) {
    lua_pushlstring(state_, name.data(), name.size());
    lua_newtable(state_);
    lua_rawset(state_, LUA_GLOBALSINDEX);
}

bool LuaHost::SetTableNumber(std::string_view table, std::string_view key, double value) {
    lua_pushlstring(state_, table.data(), table.size());
    lua_rawget(state_, LUA_GLOBALSINDEX);
    if (!lua_istable(state_, -1)) {
        lua_pop(state_, 1);
        return false;
    }
    lua_pushlstring(state_, key.data(), key.size());
    lua_pushnumber(state_, value);
    // Table, key and value are stacked in that order, so the table is at -3; the call pops the
    // other two and the last pop removes the table.
    lua_rawset(state_, -3);
    lua_pop(state_, 1);
    return true;
}

std::optional<double> LuaHost::GetTableNumber(std::string_view table, std::string_view key) const {
    lua_pushlstring(state_, table.data(), table.size());
    lua_rawget(state_, LUA_GLOBALSINDEX);
    std::optional<double> value;
    if (lua_istable(state_, -1)) {
        lua_pushlstring(state_, key.data(), key.size());
        lua_rawget(state_, -2);
        if (lua_type(state_, -1) == LUA_TNUMBER)
            value = lua_tonumber(state_, -1);
        // Pops the field whatever its type; the pop after the block then removes the table, or the
        // value that was not one.
        lua_pop(state_, 1);
    }
    lua_pop(state_, 1);
    return value;
}

LuaChunk LuaHost::Compile(std::string_view text, std::string_view chunkName) {
    // The NUL keeps name and text apart: without it, "a" with "bc" and "ab" with "c" would share a
    // key. Building it in a member reuses the buffer, and the transparent hash finds a cached
    // chunk without creating another string.
    keyScratch_.assign(chunkName);
    keyScratch_.push_back('\0');
    keyScratch_.append(text);
    if (auto found = compiled_.find(std::string_view(keyScratch_)); found != compiled_.end())
        return found->second;

    // The "=" makes Lua show the name as given, where a plain string would appear as [string
    // "..."].
    const std::string name = "=" + std::string(chunkName);
    if (LuaSandbox::LoadText(state_, text, name.c_str()) != 0)
        throw LuaError(PopErrorText(state_));
    LuaSandbox::UseChunkEnvironment(state_);
    // luaL_ref pops the function and anchors it in the registry against collection. Nothing here
    // releases the reference, so each distinct chunk stays for the life of the host.
    const LuaChunk chunk{luaL_ref(state_, LUA_REGISTRYINDEX), serial_, LuaSandbox::MayLoop(text)};
    compiled_.emplace(keyScratch_, chunk);
    return chunk;
}

[[noreturn]] void LuaHost::ThrowForeignChunk() {
    throw LuaError("a chunk that this interpreter did not compile");
}

[[noreturn]] void LuaHost::ThrowCallError() {
    throw LuaError(PopErrorText(state_));
}

// A chunk that returns nothing also arrives here, since lua_pcall pads the one requested result
// with nil: "chunk: the result is nil, not a number".
[[noreturn]] void LuaHost::ThrowResultNotA(const char* wanted) {
    const std::string kind = luaL_typename(state_, -1);
    lua_pop(state_, 1);
    throw LuaError(std::string(kDefaultChunkName) + ": the result is " + kind + ", not " + wanted);
}

void LuaHost::PushChunk(const LuaChunk& chunk) {
    // The serial is compared first because a reference is just a registry index, and another
    // host's number could name an unrelated value here. Negative references are Lua's markers for
    // no reference and nil.
    if (chunk.host != serial_ || chunk.ref < 0)
        ThrowForeignChunk();
    lua_rawgeti(state_, LUA_REGISTRYINDEX, chunk.ref);
}

void LuaHost::CallTrusted() {
    if (lua_pcall(state_, 0, 0, 0) != 0)
        ThrowCallError();
}

void LuaHost::CallLimited(const LuaChunk& chunk) {
    const bool began = limiter_.Begin(state_, chunk.counted);
    const int status = lua_pcall(state_, 0, 1, 0);
    // End runs while the arguments are evaluated, so the limits are already lifted when
    // FinishLimited throws or collects garbage.
    FinishLimited(status, limiter_.End(state_, began));
}

// A recorded stop outranks the call status, because a chunk can catch the limit error and return
// normally. Either way exactly one value is on the stack.
void LuaHost::ThrowChunkFailure(LuaLimiter::Stop stop) {
    if (stop == LuaLimiter::Stop::None)
        ThrowCallError();
    lua_pop(state_, 1); // the error, or the result of a chunk that caught it and returned
    if (stop == LuaLimiter::Stop::Memory)
        lua_gc(state_, LUA_GCCOLLECT, 0); // what the chunk built is garbage now
    throw LuaLimitError(kDefaultChunkName, limiter_.Describe(stop));
}

// The hot path of every non-cached expression value: kept to the calls a bare lua_pcall of the
// chunk needs, with the failures out of line.
double LuaHost::CallNumber(const LuaChunk& chunk) {
    if (chunk.host != serial_ || chunk.ref < 0)
        ThrowForeignChunk();
    lua_State* L = state_;
    lua_rawgeti(L, LUA_REGISTRYINDEX, chunk.ref);
    const bool began = limiter_.Begin(L, chunk.counted);
    const int status = lua_pcall(L, 0, 1, 0);
    FinishLimited(status, limiter_.End(L, began));
#if VEXA_LUAJIT
    int isNumber = 0;
    const double value = lua_tonumberx(L, -1, &isNumber);
    if (!isNumber)
        ThrowResultNotA("a number");
#else
    // The type test settles real numbers at once; lua_isnumber is needed only to accept numeric
    // strings such as "12".
    if (lua_type(L, -1) != LUA_TNUMBER && !lua_isnumber(L, -1))
        ThrowResultNotA("a number");
    const double value = lua_tonumber(L, -1);
#endif
    lua_settop(L, -2);
    return value;
}

std::string LuaHost::CallString(const LuaChunk& chunk) {
    PushChunk(chunk);
    CallLimited(chunk);
    // True for numbers as well, which lua_tolstring then converts in place on the stack.
    if (!lua_isstring(state_, -1))
        ThrowResultNotA("a string");
    std::size_t length = 0;
    const char* text = lua_tolstring(state_, -1, &length);
    std::string value(text, length);
    lua_pop(state_, 1);
    return value;
}

double LuaHost::RunNumber(std::string_view text, std::string_view chunkName) {
    return CallNumber(Compile(text, chunkName));
}

void LuaHost::Run(std::string_view text, std::string_view chunkName) {
    const std::string name = "=" + std::string(chunkName);
    if (LuaSandbox::LoadText(state_, text, name.c_str()) != 0)
        throw LuaError(PopErrorText(state_));
    // The loaded function goes straight from here to CallTrusted without a registry reference, so
    // it can be collected after the call.
    LuaSandbox::UseTrustedEnvironment(state_);
    CallTrusted();
}

void LuaHost::RunFile(std::string_view file) {
    // The copy supplies the terminating NUL that a string_view does not promise.
    const std::string path(file);
    if (LoadThroughHost(state_, *this, path.c_str()) != LoadStatus::Loaded)
        throw LuaError(PopErrorText(state_));
    CallTrusted();
}

} // namespace engine
