// The interpreter host: chunk results and failures, globals, the restricted libraries, the
// packaged-source loader, the sandbox of chunks and the limits that stop runaway ones.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/lua/LuaHost.h"
#include "engine/lua/LuaPackagedSources.h"
#include "engine/lua/LuaPatternCost.h"
#include "engine/lua/LuaSandbox.h"

namespace engine::test {

namespace {

// A host reading packaged sources from a private folder, with the log captured.
class LuaHostTest : public ::testing::Test {
protected:
    // The members are built before this body, so the capturing sink is already registered when
    // stderr is detached and the host exists when it is given its loader.
    LuaHostTest() {
        Log::RemoveSink(Log::stderrSink());
        // The test's name is part of the path, which gives the tests of this fixture separate
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vexa-lua-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // WriteSource opens its file with an ofstream, which does not create missing folders, so
        // the one subfolder in use is made here.
        std::filesystem::create_directories(folder_ / "lib");
        host.SetSourceLoader(LuaPackagedSources(folder_).AsLoader());
    }
    ~LuaHostTest() override {
        Log::AddSink(Log::stderrSink());
        std::filesystem::remove_all(folder_);
    }
    void WriteSource(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the host is asked to load it.
        std::ofstream(folder_ / file) << text;
    }
    // Turns a failure into text that can be compared. Only LuaError is caught, so an exception of
    // another type still fails the test by itself, and a call that unexpectedly succeeds shows up
    // as the placeholder.
    std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const LuaError& e) {
            return e.what();
        }
        return "(no error)";
    }
    // An expression evaluated by trusted code (the start-up script's environment).
    double Trusted(const std::string& expression) {
        // The value travels through a global, because Run hands back no result. Trusted code may
        // assign globals; a chunk given to RunNumber may not.
        host.Run("g_trusted = " + expression);
        // NaN equals nothing, itself included, so an expression that does not give a number fails
        // whatever value was expected.
        return host.GetGlobalNumber("g_trusted").value_or(std::numeric_limits<double>::quiet_NaN());
    }

    // The order of these members matters: the scope refers to the sink above it and must be
    // destroyed first, and the host, declared last, goes before both, while the capture is still
    // registered.
    CaptureSink log;
    ScopedSink sinkScope{log};
    std::filesystem::path folder_;
    LuaHost host;
};

} // namespace

TEST_F(LuaHostTest, ChunkResultsConvertToNumbersOrFailWithTheInterpretersMessage) {
    host.SetGlobal("g_x", 2.5);
    struct Case {
        const char* chunk;
        double value;
        const char* error; // null: succeeds with `value`
    };
    // An error raised by Lua code carries the chunk name and a line number. A result of the wrong
    // type is reported with the name alone, and an error object without text by its type. Of
    // several results, the first one counts.
    const Case cases[] = {
        {"return 1 + 2", 3, nullptr},
        {"return g_x * 2", 5, nullptr},
        {"return '12'", 12, nullptr}, // a numeric string converts, as in Lua arithmetic
        {"return 4, 'ignored'", 4, nullptr},
        {"return 1 +", 0, "chunk:1: unexpected symbol near '<eof>'"},
        {"return g_missing * 2", 0,
         "chunk:1: attempt to perform arithmetic on global 'g_missing' (a nil value)"},
        {"error('boom')", 0, "chunk:1: boom"},
        {"error({})", 0, "(error object is a table value)"},
        {"return {}", 0, "chunk: the result is table, not a number"},
        {"return 'ten'", 0, "chunk: the result is string, not a number"},
        {"local x = 1", 0, "chunk: the result is nil, not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        if (c.error) {
            EXPECT_EQ(ErrorOf([&] { host.RunNumber(c.chunk); }), c.error);
        } else {
            EXPECT_DOUBLE_EQ(host.RunNumber(c.chunk), c.value);
        }
        // Checked after failures as well as successes. The cases share one host, so a value left
        // behind by an error path shows in the case that left it.
        EXPECT_EQ(lua_gettop(host.mainState()), 0) << "the stack is balanced after every call";
    }
}

TEST_F(LuaHostTest, CompiledChunksAreKeptPerTextAndBelongToTheirHost) {
    // The ref identifies the compiled chunk, so equal refs below mean that the earlier compilation
    // was reused. Both the text and the name take part in that lookup.
    const LuaChunk a = host.Compile("return 1");
    EXPECT_EQ(host.Compile("return 1").ref, a.ref) << "the same text compiles once";
    EXPECT_NE(host.Compile("return 1", "other").ref, a.ref) << "the name is part of the chunk";
    EXPECT_NE(host.Compile("return 2").ref, a.ref);
    EXPECT_EQ(ErrorOf([&] { host.Compile("return +"); }), "chunk:1: unexpected symbol near '+'");

    LuaHost other;
    // The serials differ from one interpreter to the next, and a chunk compiled in one is refused
    // by the other.
    EXPECT_NE(other.serial(), host.serial());
    EXPECT_EQ(ErrorOf([&] { other.CallNumber(a); }),
              "a chunk that this interpreter did not compile");
    // A default-made chunk belongs to no interpreter and is refused with the same message, instead
    // of calling whatever its ref might hit.
    EXPECT_EQ(ErrorOf([&] { host.CallNumber(LuaChunk{}); }),
              "a chunk that this interpreter did not compile");
}

TEST_F(LuaHostTest, GlobalsAndTableEntriesAreWrittenRaw) {
    host.SetGlobalInteger("g_difficulty", 2);
    host.SetGlobal("g_factor", 1.5);
    host.SetGlobalString("context_loadoutSlot", "context_slot_striker0");
    EXPECT_EQ(host.GetGlobalNumber("g_difficulty"), 2.0);
    EXPECT_EQ(host.GetGlobalNumber("g_factor"), 1.5);
    EXPECT_EQ(host.GetGlobalString("context_loadoutSlot"), "context_slot_striker0");
    EXPECT_EQ(host.GetGlobalNumber("context_loadoutSlot"), std::nullopt) << "no coercion";
    EXPECT_EQ(host.GetGlobalNumber("g_nothing"), std::nullopt);

    // Writing an entry does not create the table: the call returns false and changes nothing until
    // CreateGlobalTable has run.
    EXPECT_FALSE(host.SetTableNumber("levels", "a", 1)) << "no such table";
    EXPECT_FALSE(host.HasGlobalTable("levels"));
    host.CreateGlobalTable("levels");
    EXPECT_TRUE(host.SetTableNumber("levels", "a", 2.5));
    EXPECT_EQ(host.GetTableNumber("levels", "a"), 2.5);
    EXPECT_DOUBLE_EQ(host.RunNumber("return levels.a"), 2.5);

    // A script that guards its globals or its table with metamethods does not stop the game's
    // own writes.
    host.Run("setmetatable(_G, {__newindex = function() error('read-only') end})\n"
             "setmetatable(levels, {__newindex = function() error('read-only') end})");
    // Both this name and the entry "b" below are new keys. Lua consults __newindex only for keys
    // that are absent, so writing to existing ones would not show that the metamethods are
    // bypassed.
    host.SetGlobal("g_new", 7);
    EXPECT_TRUE(host.SetTableNumber("levels", "b", 3));
    EXPECT_DOUBLE_EQ(host.RunNumber("return g_new + levels.b"), 10);
    // Once nil, the global reads back as no value, the same as a name that was never set.
    host.SetGlobalNil("g_new");
    EXPECT_EQ(host.GetGlobalNumber("g_new"), std::nullopt);
}

TEST_F(LuaHostTest, OnlyLibrariesThatStayInsideTheProgramAreOpen) {
    // Trusted code (the packaged sources) keeps more than chunks, but nothing that leaves the
    // program or turns the compiler on.
    struct Case {
        // Trusted returns numbers only, so conditions are spelled "x and 1 or 0". In Lua 0 counts
        // as true, and the idiom gives 1 or 0 as intended.
        const char* expression;
        double expected;
    };
    // pcall gives false as its first result when require fails, so the rows that try to load a
    // module expect 1 for "not available". The library row adds 3 for the string and 2 for the
    // table, and the bit row masks 110 with 011, which leaves 010.
    const Case cases[] = {
        {"io == nil and 1 or 0", 1},
        {"os == nil and 1 or 0", 1},
        {"jit == nil and 1 or 0", 1},
        {"package.loadlib == nil and 1 or 0", 1},
        {"debug.debug == nil and 1 or 0", 1},
        {"#package.loaders", 2}, // preload and packaged sources only
        {"pcall(require, 'ffi') and 0 or 1", 1},
        {"pcall(require, 'jit') and 0 or 1", 1},
        {"pcall(require, 'socket') and 0 or 1", 1},
        {"math.floor(string.len('abc') + table.getn({1, 2}))", 5},
        {"(debug.traceback and string.dump and coroutine.wrap and load) and 1 or 0", 1},
#if VEXA_LUAJIT
        {"bit.band(6, 3)", 2},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_DOUBLE_EQ(Trusted(c.expression), c.expected);
    }
}

TEST_F(LuaHostTest, SourcesLoadOnlyFromThePackagedFolder) {
    WriteSource("lib/curves.lua", "return { double = function(x) return 2 * x end }");
    // Counts its own runs in a global, which shows below how many times the file was really
    // executed.
    WriteSource("values.lua", "g_loaded = (g_loaded or 0) + 1\nreturn 21");
    WriteSource("broken.lua", "return +");
    // The dot in a module name stands for a folder, so this reads lib/curves.lua.
    EXPECT_DOUBLE_EQ(Trusted("require('lib.curves').double(4)"), 8);
    EXPECT_DOUBLE_EQ(Trusted("dofile('values.lua') * 2"), 42);
    EXPECT_DOUBLE_EQ(Trusted("loadfile('values.lua')()"), 21);
    host.RunFile("values.lua");
    // Three runs: by dofile, by calling the function that loadfile returned, and by RunFile. None
    // of them reuses an earlier result.
    EXPECT_EQ(host.GetGlobalNumber("g_loaded"), 3.0);

    // The message lists the two places that require searches, in order: the preload table, then
    // the packaged sources.
    EXPECT_EQ(ErrorOf([&] { host.Run("require('missing')"); }),
              "chunk:1: module 'missing' not found:\n\tno field package.preload['missing']\n"
              "\tcannot read 'missing.lua': no such file in " +
                  folder_.string());
    // require wraps the loader's message and names the module, whereas RunFile below passes on the
    // plain syntax error. In both the source goes by its name within the folder, not by its full
    // path.
    EXPECT_EQ(ErrorOf([&] { host.Run("require('broken')"); }),
              "error loading module 'broken' from packaged source 'broken.lua':\n"
              "\tbroken.lua:1: unexpected symbol near '+'");
    EXPECT_EQ(ErrorOf([&] { host.RunFile("broken.lua"); }),
              "broken.lua:1: unexpected symbol near '+'");
    // Names that would leave the folder are refused before the file system is asked.
    const std::string outside = (folder_.parent_path() / "x.lua").string();
    // The names climb out with "..", start at the root, hold an empty part, or hold a "." part.
    // The last one is refused although values.lua exists, so it is the spelling that decides and
    // not the file it would reach.
    for (const std::string& name : {std::string("../x.lua"), outside, std::string("lib//x.lua"),
                                    std::string("./values.lua")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { host.RunFile(name); }),
                  "cannot read '" + name + "': not a packaged source name");
    }
    // loadfile does not raise the refusal: it returns nil and a message, and select picks out that
    // second result.
    EXPECT_DOUBLE_EQ(Trusted("select(2, loadfile('../x.lua')) ~= nil and 1 or 0"), 1);
}

TEST_F(LuaHostTest, WithoutALoaderNothingIsFound) {
    // This host never gets a loader, unlike the one in the fixture.
    LuaHost bare;
    EXPECT_EQ(ErrorOf([&] { bare.RunFile("startup.lua"); }),
              "cannot read 'startup.lua': no Lua sources are packaged");
}

TEST_F(LuaHostTest, PrintWritesInformationLines) {
    host.Run("print('level', 3, nil, true)");
    // One print call makes one log line, with its arguments turned into text and joined by tabs.
    // The ASSERT guards the indexing below.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].text, "[lua] level\t3\tnil\ttrue");
}

namespace {

// What every game chunk reads: globals written raw by the host, a table the host fills and a
// function defined by trusted code.
void PrepareGameGlobals(LuaHost& host) {
    // Run uses the trusted environment, so these become real globals, which chunks can then read
    // and call but not replace.
    host.Run("levels = { striker0 = 3 }\nfunction slotLevel(slot) return levels[slot] or 0 end");
    host.SetGlobalInteger("g_difficulty", 2);
    // Works only because the line above has already created the table.
    host.SetTableNumber("levels", "shield", 4);
}

// The chunks the game relies on still give their values.
void ExpectGameChunksEvaluate(LuaHost& host) {
    // 10 * 2 from the integer global, plus 3 that the trusted function looks up in the table.
    EXPECT_DOUBLE_EQ(host.RunNumber("return 10 * g_difficulty + slotLevel('striker0')"), 23);
    // The parts are 6 + 2 + 2 + 2 + 4 = 16: the repeated string's length, the rounded number, the
    // length of "12", the argument count and the entry written by the host.
    EXPECT_DOUBLE_EQ(host.RunNumber("return #string.rep('ab', 3) + math.floor(2.5) + "
                                    "tostring(12):len() + select('#', 1, 2) + levels.shield"),
                     16);
    // Methods on string values are found through the strings' metatable, which has to keep working
    // although chunks cannot get hold of it.
    EXPECT_DOUBLE_EQ(host.RunNumber("return ('x'):rep(3):len()"), 3);
    EXPECT_EQ(lua_gettop(host.mainState()), 0);
}

} // namespace

TEST_F(LuaHostTest, ChunksCannotLeaveTheSandboxOrChangeWhatOthersShare) {
    PrepareGameGlobals(host);
    // Made by trusted code, because string.dump is hidden from chunks.
    host.Run("g_bytecode = string.dump(function() return 7 end)");
    const std::string bytecode = host.GetGlobalString("g_bytecode").value();

    std::vector<std::string> absent;
    // Looks each name up both directly and through _G, since either route could expose it. If one
    // is found the chunk returns false, which is not a number, and RunNumber throws instead of
    // giving 1.
    for (const char* name : {"debug", "jit", "ffi", "io", "os", "package", "require", "module",
                             "load", "loadstring", "dofile", "loadfile", "setfenv", "getfenv",
                             "newproxy", "collectgarbage", "gcinfo", "rawset", "coroutine"}) {
        absent.push_back(std::string("return ") + name + " == nil and _G." + name +
                         " == nil and 1");
    }
    // The second lookup goes through the metatable of string values, a separate way to reach the
    // string library.
    absent.push_back("return string.dump == nil and ('x').dump == nil and 1");
    // false is what getmetatable returns when the metatable's __metatable field holds false, so a
    // chunk sees that value and not the metatable itself.
    absent.push_back("return getmetatable('') == false and getmetatable(_G) == false and "
                     "getmetatable(string) == false and 1");
    for (const std::string& chunk : absent) {
        SCOPED_TRACE(chunk);
        EXPECT_DOUBLE_EQ(host.RunNumber(chunk), 1);
    }

    struct Case {
        // A std::string and not a char pointer, because bytecode may contain zero bytes that would
        // cut it short.
        std::string chunk;
        // Empty when a failure is required but its wording is left open.
        std::string error;
    };
    const std::string readOnly = " cannot be changed: the libraries are shared and read-only";
    // Begins with the closing quote of the global's name, which each row adds in front.
    const std::string noGlobals = "': chunks cannot set globals (use a local)";
    // The "got userdata" messages come from how chunks see the libraries: as userdata that
    // forwards reads, not as tables, so table.insert and setmetatable will not accept them.
    // Assignments to libraries and to globals fail with messages of their own.
    const Case refused[] = {
        {bytecode, "chunk: a binary chunk is refused (chunks load as text only)"},
#if VEXA_LUAJIT
        {"#\n" + bytecode, ""}, // bytecode after a first "#" line
#endif
        {"string.rep = nil", "chunk:1: string.rep" + readOnly},
        {"math.floor = function() return 0 end", "chunk:1: math.floor" + readOnly},
        {"table.insert(math, 1)", "chunk:1: bad argument #1 to 'insert' (table expected, got "
                                  "userdata)"},
        {"tostring = nil", "chunk:1: assignment to global 'tostring" + noGlobals},
        {"_G.tostring = print", "chunk:1: assignment to global 'tostring" + noGlobals},
        {"g_difficulty = 100", "chunk:1: assignment to global 'g_difficulty" + noGlobals},
        {"slotLevel = nil", "chunk:1: assignment to global 'slotLevel" + noGlobals},
        {"setmetatable(_G, {})", "chunk:1: cannot change a protected metatable"},
        {"setmetatable(string, {})",
         "chunk:1: bad argument #1 to 'setmetatable' (table expected, got userdata)"},
        {"getmetatable('').__index.rep = nil", "chunk:1: attempt to index a boolean value"},
        {"return debug.getinfo(1)", "chunk:1: attempt to index global 'debug' (a nil value)"},
        {"return loadstring('return 1')()",
         "chunk:1: attempt to call global 'loadstring' (a nil value)"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.chunk);
        const std::string error = ErrorOf([&] { host.RunNumber(c.chunk); });
        if (c.error.empty())
            EXPECT_NE(error, "(no error)");
        else
            EXPECT_EQ(error, c.error);
    }
    // Run once all the attempts are over: the shared libraries, the globals and the trusted
    // function must still give their old values.
    ExpectGameChunksEvaluate(host);
    EXPECT_EQ(host.GetGlobalNumber("g_difficulty"), 2.0);
    EXPECT_DOUBLE_EQ(Trusted("string.rep and #tostring(1)"), 1) << "trusted code sees the same";
}

TEST_F(LuaHostTest, TheInstructionBudgetEndsChunksThatRunTooLong) {
    PrepareGameGlobals(host);
    // Low enough to stop an endless loop quickly, yet roomy enough for the 40000-step loop that
    // follows each stopped chunk.
    host.SetLimits({.instructionBudget = 200'000});
    const std::string stopped = "chunk: ran past its budget of 200000 instructions and was stopped";
    // The rows loop in different places: in the chunk itself, through a tail call, in a trusted
    // function, in callbacks run by library functions, and under pcall or xpcall. All must end
    // with the same message, so the stop has to get past handlers that would catch an ordinary
    // error.
    const char* const endless[] = {
        "while true do end",
        "for i = 1, 1e18 do end",
        "repeat local x = g_difficulty until false",
        "local function f() return f() end return f()",
        "while true do slotLevel('shield') end", // the trusted function it calls counts too
        // Catching the error does not keep the chunk going.
        "while true do pcall(function() while true do end end) end",
        "xpcall(function() while true do end end, function() while true do end end)",
        "string.gsub('aaa', 'a', function() while true do end end)",
        "table.sort({3, 2, 1}, function(a, b) while true do end end)",
        "local n = 0 for i = 1, 1e18 do n = n + (pcall(error) and 0 or 1) end",
#if VEXA_LUAJIT
        "::top:: goto top",
#endif
    };
    // After each stop the same host adds up 1 to 40000, which is 40000 * 40001 / 2 = 800020000. A
    // count carried over from the stopped chunk would end that loop early.
    for (const char* chunk : endless) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(ErrorOf([&] { host.RunNumber(chunk); }), stopped);
        // A stopped chunk leaves no trace: a loop well inside the budget runs to its end.
        EXPECT_DOUBLE_EQ(host.RunNumber("local s = 0 for i = 1, 40000 do s = s + i end return s"),
                         800020000);
        ExpectGameChunksEvaluate(host);
    }
    // The handler receives 21 and doubles it to 42. Level 0 makes error add no position; otherwise
    // the value would become text such as "chunk:1: 21" and could not be multiplied.
    EXPECT_DOUBLE_EQ(host.RunNumber("return select(2, xpcall(function(a) error(a, 0) end, "
                                    "function(e) return e * 2 end, 21))"),
                     42)
        << "xpcall still hands errors to its handler";
    // Trusted code is not limited.
    EXPECT_DOUBLE_EQ(Trusted("(function() local s = 0 for i = 1, 1e6 do s = s + 1 end return s "
                             "end)()"),
                     1e6);
    // Work inside library calls costs one instruction each: the time limit ends it.
    host.SetLimits(
        {.instructionBudget = std::uint64_t{1} << 60, .timeLimit = std::chrono::milliseconds(20)});
    // A budget of 2^60 cannot be used up in 20 ms, so only the clock can end these. Each insert at
    // position 1 shifts about 100000 entries, and each rep builds 4 MiB, all within a single call.
    for (const char* chunk : {"local t = {} for i = 1, 1e5 do t[i] = i end "
                              "while true do table.insert(t, 1, 0) table.remove(t, 1) end",
                              "while true do local s = ('x'):rep(2^22) end"}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(ErrorOf([&] { host.RunNumber(chunk); }),
                  "chunk: ran past its time limit of 20 ms and was stopped");
        ExpectGameChunksEvaluate(host);
    }
}

TEST_F(LuaHostTest, TheMemoryCapEndsChunksThatAllocateTooMuch) {
    PrepareGameGlobals(host);
    // 16 << 20 is 16 MiB. The first row asks for 2^30 bytes, a whole GiB, in one step, while
    // others reach the cap by growing little by little.
    host.SetLimits({.memoryCap = std::size_t{16} << 20});
    const std::string stopped = "chunk: reached the memory cap of 16 MiB and was stopped";
    // The row that returns "pcall(...) and 1 or 2" would give 2 if the failed allocation counted
    // as an ordinary caught error; the stop is reported instead.
    const char* const greedy[] = {
        "return #string.rep('x', 2^30)",
        "local t = {} for i = 1, 1e9 do t[i] = i end return #t",
        "local s = 'x' while true do s = s .. s end",
        "local t = {} for i = 1, 1e9 do t[i] = {} end",
        // Catching the failure does not keep the chunk going, nor make it a success.
        "return pcall(string.rep, 'x', 2^30) and 1 or 2",
        "local t = {} while true do pcall(function() t[#t + 1] = ('x'):rep(2^20) .. #t end) end",
    };
    // Taken once, ahead of the loop, so memory that several stopped chunks left behind would add
    // up against the same 4 MiB allowance.
    const std::size_t before = host.memoryInUse();
    for (const char* chunk : greedy) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(ErrorOf([&] { host.RunNumber(chunk); }), stopped);
        // (The interpreter keeps a scratch buffer as big as its last long string.)
        EXPECT_LT(host.memoryInUse(), before + (std::size_t{4} << 20))
            << "what it built was collected";
        // The next chunk has the memory at its disposal again: a table of 100000 entries fits
        // under the cap.
        EXPECT_DOUBLE_EQ(host.RunNumber("local t = {} for i = 1, 1e5 do t[i] = i end return #t"),
                         1e5);
        ExpectGameChunksEvaluate(host);
    }
    // The host's own writes and trusted code are never refused.
    host.Run("g_big = string.rep('x', 20 * 2^20)");
    // More than 20 MiB are in use, above the cap of 16, so the write that follows happens while
    // the limit is already exceeded.
    EXPECT_GT(host.memoryInUse(), std::size_t{20} << 20);
    host.SetGlobalString("g_name", "still written");
    EXPECT_EQ(host.GetGlobalString("g_name"), "still written");
}

TEST_F(LuaHostTest, PatternsThatCouldRunForMinutesAreRefused) {
    struct Case {
        const char* chunk;
        double value;
        const char* error; // null: succeeds with `value`
    };
    // Cost is judged from the pattern and the subject length before the search runs. Forty "a*"
    // items are refused on only 40 bytes, while short patterns on short text pass. In the plain
    // search the needle has 2^21 + 2 bytes and could start at about two million places, so it is
    // refused without any pattern items. Long patterns are shortened in the message.
    const Case cases[] = {
        {"return ('12.5'):match('(%d+)%.(%d+)')", 12, nullptr},
        {"return select(2, string.gsub('a1b22c333', '%d+', '#'))", 3, nullptr},
        {"local n = 0 for w in ('one two three'):gmatch('%a+') do n = n + 1 end return n", 3,
         nullptr},
        {"return ('a+b'):find('+', 1, true)", 2, nullptr}, // a plain find is no pattern
        // A tail call: the chunk's frame is gone, so the message has no line.
        {"return (('a'):rep(40)):find(('a*'):rep(40) .. 'b')", 0,
         "string.find: the pattern 'a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*...' could run too "
         "long on 40 bytes"},
        {"return #string.gsub(('x'):rep(5e5), '.-.-.-y', '')", 0,
         "chunk:1: string.gsub: the pattern '.-.-.-y' could run too long on 500000 bytes"},
        // Plain searches compare the needle at every start.
        {"local s = ('a'):rep(2^22) return #s + (s:find(s:sub(2^21) .. 'b', 1, true) or 0)", 0,
         "chunk:1: string.find: the pattern 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' could "
         "run too long on 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        if (c.error)
            EXPECT_EQ(ErrorOf([&] { host.RunNumber(c.chunk); }), c.error);
        else
            EXPECT_DOUBLE_EQ(host.RunNumber(c.chunk), c.value);
    }
}

TEST(LuaPatternCost, CountsTheItemsThatMayTakeAnyShareOfTheSubject) {
    struct Case {
        const char* pattern;
        std::size_t items;
    };
    // An item with *, +, - or ? counts, and so does each %b pair. A sign after a capture or a
    // back-reference is an ordinary character in Lua patterns, hence 0 for "(a)*" and "%1*". An
    // escaped percent sign or a whole set is one item, and a "]" that comes first in a set belongs
    // to it, as in "[^]]-x".
    const Case cases[] = {
        {"", 0},          {"abc", 0},    {"a*", 1},     {"%d+%.%d+", 2}, {"a?b-c*d+", 4},
        {"%%*", 1},       {"[%]*]*", 1}, {"[^]]-x", 1}, {"[a-z]+", 1},   {"%b()%b[]", 2},
        {"%f[%w]%w+", 1}, {"(a)*", 0},   {"%1*", 0},    {"^(.-)$", 1},   {"[%a%-]", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LuaPatternCost::QuantifiedItems(c.pattern), c.items) << c.pattern;
    // The smallest case: one start, one way and a factor of 1 for the empty pattern multiply to 1,
    // whose logarithm is 0.
    EXPECT_DOUBLE_EQ(LuaPatternCost::Log2Steps(0, ""), 0);
    EXPECT_DOUBLE_EQ(LuaPatternCost::Log2Steps(3, "a"), 3) << "4 starts, 1 way, 2 pattern bytes";
    // Two starts, two sizes that "a*" can take on one byte (0 or 1), and the pattern length plus
    // one, 3, make 12 steps.
    EXPECT_DOUBLE_EQ(LuaPatternCost::Log2Steps(1, "a*"), std::log2(2 * 2 * 3));
}

TEST(LuaSandbox, OnlyTextWithoutLoopOrFunctionWordsRunsWithoutTheCountHook) {
    struct Case {
        const char* text;
        // True means the chunk needs the count hook. The word "function" is enough, since a
        // function can call itself without end and needs no loop keyword for that.
        bool mayLoop;
    };
    // Only whole words count: "g_forward" and "x.for_" contain "for" but are other identifiers.
    // Brackets, line breaks, a semicolon and the end of the text all bound a word, as the last
    // rows check.
    const Case cases[] = {
        {"return 10 * g_difficulty + 2", false},
        {"return g_forward + fortune + x.for_ + _while + repeated + functions", false},
        {"while true do end", true},
        {"for i = 1, 2 do end", true},
        {"repeat until g_x", true},
        {"::top:: goto top", true},
        {"local f = function() end", true},
        {"return(function()end)()", true},
        {"return 1 --[[while]]", true}, // comments and strings count too: it errs on the safe side
        {"return 'for'", true},
        {"return\nwhile", true},
        {"x=1;for", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LuaSandbox::MayLoop(c.text), c.mayLoop) << c.text;
}

TEST(LuaPackagedSources, SafeNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Dots within a file name are fine, but a part that is empty, "." or ".." is not, which also
    // rules out a leading or trailing slash. Backslashes and colons are refused on all platforms,
    // because on some they separate folders or name a drive.
    const Case cases[] = {
        {"startup.lua", true},   {"lib/curves.lua", true},
        {"a.b.lua", true},       {"", false},
        {"/etc/passwd", false},  {"../x.lua", false},
        {"lib/../x.lua", false}, {"lib//x.lua", false},
        {"lib/", false},         {"./x.lua", false},
        {"lib\\x.lua", false},   {"c:x.lua", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LuaPackagedSources::IsSafeName(c.name), c.safe) << c.name;
}

} // namespace engine::test
