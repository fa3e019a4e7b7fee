#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/lua/LuaLimiter.h"

struct lua_State;

namespace engine {

// A Lua failure: a syntax error, a run-time error, or a result of the wrong kind. The message is
// the interpreter's own ("chunk:1: unexpected symbol near '+'").
class LuaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A chunk stopped by the host's limits (LuaLimits). `reason()` says which and at what figure
// ("ran past its budget of 10000000 instructions"); the message adds the chunk name.
class LuaLimitError : public LuaError {
public:
    LuaLimitError(std::string_view chunkName, std::string reason)
        : LuaError(std::string(chunkName) + ": " + reason + " and was stopped"),
          reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// A chunk compiled by a host and kept in its registry. Valid only with the host that made it
// (`host` is that host's serial number), so a handle that outlives its host is recompiled, never
// run in a state it does not belong to.
struct LuaChunk {
    int ref = -2; // LUA_NOREF
    std::uint64_t host = 0;
    // Runs under the count hook (its text may loop).
    bool counted = true;
};

// Source text by relative file name ("startup.lua", "lib/curves.lua"); nullopt and `error` when
// there is no such source.
using LuaSourceLoader =
    std::function<std::optional<std::string>(std::string_view file, std::string* error)>;

// The Lua 5.1 interpreter host: one main state with the standard libraries except those that
// reach outside the program (io, os, package.loadlib, the C module loaders and, under LuaJIT,
// ffi and jit; the JIT compiler is off, since compiled loops would not count against the
// budget). `require`, `dofile` and `loadfile` read sources only through the host's source
// loader; without one they find nothing. `print` writes information lines to the engine log.
//
// Compiled chunks (Compile, CallNumber, CallString, RunNumber) are outside input and run in
// LuaSandbox's chunk environment under LuaLimits (those that may loop under the count hook);
// Run and RunFile are for the packaged, trusted sources and run without limits. Nothing loads
// bytecode.
//
// Errors raised inside Lua never unwind through C++: every call into the interpreter is
// protected, and failures come back as LuaError (LuaLimitError for a stopped chunk).
class LuaHost {
public:
    // Shows in the interpreter's messages only ("chunk:1: ...").
    static constexpr std::string_view kDefaultChunkName = "chunk";

    LuaHost();
    ~LuaHost();
    LuaHost(const LuaHost&) = delete;
    LuaHost& operator=(const LuaHost&) = delete;

    lua_State* mainState() const { return state_; }
    // Unique per host over the process's life; compiled chunks carry it.
    std::uint64_t serial() const { return serial_; }

    void SetLimits(const LuaLimits& limits) { limiter_.SetLimits(limits); }
    const LuaLimits& limits() const { return limiter_.limits(); }
    // Bytes the state holds now.
    std::size_t memoryInUse() const { return limiter_.bytesInUse(); }

    // Replaces the loader that `require`, `dofile` and `loadfile` read sources through.
    void SetSourceLoader(LuaSourceLoader loader) { loader_ = std::move(loader); }
    const LuaSourceLoader& sourceLoader() const { return loader_; }

    // --- Globals (raw access: a metatable on the globals table is not consulted) -----------
    void SetGlobal(std::string_view name, double value);
    void SetGlobalInteger(std::string_view name, long long value);
    void SetGlobalString(std::string_view name, std::string_view value);
    void SetGlobalNil(std::string_view name);
    std::optional<double> GetGlobalNumber(std::string_view name) const;
    std::optional<std::string> GetGlobalString(std::string_view name) const;
    bool HasGlobalTable(std::string_view name) const;
    // A new empty table under `name`, replacing whatever the global held.
    void CreateGlobalTable(std::string_view name);
    // table[key] = value for the table held by the global `table`; false when that global is not
    // a table.
    bool SetTableNumber(std::string_view table, std::string_view key, double value);
    std::optional<double> GetTableNumber(std::string_view table, std::string_view key) const;

    // --- Chunks -----------------------------------------------------------------------------
    // Compiles `text` once per distinct text and chunk name; later calls return the same handle.
    // Throws LuaError on a syntax error or a binary chunk (nothing is kept then).
    LuaChunk Compile(std::string_view text, std::string_view chunkName = kDefaultChunkName);
    // Runs a chunk of this host and returns its first result as a number (numeric strings
    // convert, as Lua's own arithmetic does). Throws LuaError on a run-time error, a missing or
    // non-numeric result, or a chunk of another host, and LuaLimitError when it was stopped.
    double CallNumber(const LuaChunk& chunk);
    // As CallNumber, for a string result (numbers convert to their Lua text).
    std::string CallString(const LuaChunk& chunk);
    // Compile and CallNumber in one.
    double RunNumber(std::string_view text, std::string_view chunkName = kDefaultChunkName);
    // Trusted: runs a chunk for its effects in the trusted environment, without limits and
    // without caching its compiled form (start-up scripts, tests).
    void Run(std::string_view text, std::string_view chunkName = kDefaultChunkName);
    // Trusted: runs a source read through the source loader; its chunk name is the file name.
    void RunFile(std::string_view file);

private:
    void PushChunk(const LuaChunk& chunk);
    // Calls `chunk`, pushed on top of the stack, under the limits for one result; on failure
    // the stack is as before the push.
    void CallLimited(const LuaChunk& chunk);
    // After a limited call: `status` of lua_pcall and the limiter's verdict. Throws unless
    // both say it went well.
    void FinishLimited(int status, LuaLimiter::Stop stop) {
        if (status != 0 || stop != LuaLimiter::Stop::None)
            ThrowChunkFailure(stop);
    }
    [[noreturn]] void ThrowChunkFailure(LuaLimiter::Stop stop);
    void CallTrusted();
    [[noreturn]] static void ThrowForeignChunk();
    // The error value on top of the stack, popped.
    [[noreturn]] void ThrowCallError();
    // The result on top of the stack is of the wrong kind; popped.
    [[noreturn]] void ThrowResultNotA(const char* wanted);

    // The data of the state's allocator and hook: it must outlive the state.
    LuaLimiter limiter_;
    lua_State* state_ = nullptr;
    std::uint64_t serial_;
    LuaSourceLoader loader_;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    // Key: chunk name, a NUL, the text.
    std::unordered_map<std::string, LuaChunk, StringHash, std::equal_to<>> compiled_;
    std::string keyScratch_;
};

} // namespace engine
