// The interpreter host: chunk results and failures, globals, the restricted libraries and the
// packaged-source loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <lua.hpp>
#include <string>

#include "engine/log/Log.h"
#include "engine/lua/LuaHost.h"
#include "engine/lua/LuaPackagedSources.h"

namespace engine::test {

namespace {

// A host reading packaged sources from a private folder, with the log captured.
class LuaHostTest : public ::testing::Test {
protected:
    // The members are already built here, so the capture is attached before stderr is detached.
    // The folder name contains the test's name, which keeps the tests of this fixture apart, and
    // "lib" is created up front because opening a file for writing does not create its folder.
    LuaHostTest() {
        Log::RemoveSink(Log::stderrSink());
        folder_ = std::filesystem::temp_directory_path() /
                  ("vexa-lua-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_ / "lib");
        host.SetSourceLoader(LuaPackagedSources(folder_).AsLoader());
    }
    // This body runs before the members are destroyed, so stderr is attached again while the
    // capture is still registered.
    ~LuaHostTest() override {
        Log::AddSink(Log::stderrSink());
        std::filesystem::remove_all(folder_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // host reads it. The folder must already exist; a failed write is not reported here.
    void WriteSource(const std::string& file, const std::string& text) {
        std::ofstream(folder_ / file) << text;
    }
    // Turns a LuaError into its text so that a test can compare whole messages. A call that
    // succeeds yields "(no error)", which shows up as a readable mismatch, while other exception
    // types pass through and fail the test.
    std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const LuaError& e) {
            return e.what();
        }
        return "(no error)";
    }

    CaptureSink log;
    // Must follow the capture it registers: members are destroyed in reverse order, so it detaches
    // before the capture goes.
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
    // Only the first result counts, so "return 4, 'ignored'" gives 4. Syntax and runtime errors
    // carry the position "chunk:1:", while a result of the wrong type has no line and is reported
    // with the chunk name alone. An error value that is not text is described by its type.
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
        // Checked after failures too, because the cases share one interpreter and leftovers would
        // pile up from case to case.
        EXPECT_EQ(lua_gettop(host.mainState()), 0) << "the stack is balanced after every call";
    }
}

TEST_F(LuaHostTest, CompiledChunksAreKeptPerTextAndBelongToTheirHost) {
    const LuaChunk a = host.Compile("return 1");
    // The cache key is text plus chunk name. The name has to count because it appears in error
    // messages, so one text compiled under two names needs two chunks.
    EXPECT_EQ(host.Compile("return 1").ref, a.ref) << "the same text compiles once";
    EXPECT_NE(host.Compile("return 1", "other").ref, a.ref) << "the name is part of the chunk";
    EXPECT_NE(host.Compile("return 2").ref, a.ref);
    EXPECT_EQ(ErrorOf([&] { host.Compile("return +"); }), "chunk:1: unexpected symbol near '+'");

    LuaHost other;
    EXPECT_NE(other.serial(), host.serial());
    // A chunk handle is bound to the host that compiled it. Both a foreign handle and a
    // default-constructed one are refused with an error before anything runs.
    EXPECT_EQ(ErrorOf([&] { other.CallNumber(a); }),
              "a chunk that this interpreter did not compile");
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
    // A value of the wrong type and a missing global both come back as nullopt, so a caller cannot
    // tell the two apart.
    EXPECT_EQ(host.GetGlobalNumber("context_loadoutSlot"), std::nullopt) << "no coercion";
    EXPECT_EQ(host.GetGlobalNumber("g_nothing"), std::nullopt);

    // Writing an entry does not create the table: the call returns false and leaves no global
    // behind, so CreateGlobalTable has to come first.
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
    // Lua consults __newindex only for keys that are absent, so g_new and levels.b must be new
    // names; writing to the existing levels.a would prove nothing. Both writes arrive, giving 7 +
    // 3 = 10.
    host.SetGlobal("g_new", 7);
    EXPECT_TRUE(host.SetTableNumber("levels", "b", 3));
    EXPECT_DOUBLE_EQ(host.RunNumber("return g_new + levels.b"), 10);
    host.SetGlobalNil("g_new");
    EXPECT_EQ(host.GetGlobalNumber("g_new"), std::nullopt);
}

TEST_F(LuaHostTest, OnlyLibrariesThatStayInsideTheProgramAreOpen) {
    struct Case {
        const char* chunk;
        double expected;
    };
    // RunNumber takes no booleans, so "and 1 or 0" turns each condition into a number. For require
    // the numbers are swapped: pcall returns false when the module is not found, which gives 1.
    // The last sums are 3 + 2 = 5 for the string and table libraries and 6 & 3 = 2 for bit.band.
    const Case cases[] = {
        {"return io == nil and 1 or 0", 1},
        {"return os == nil and 1 or 0", 1},
        {"return package.loadlib == nil and 1 or 0", 1},
        {"return debug.debug == nil and 1 or 0", 1},
        {"return #package.loaders", 2}, // preload and packaged sources only
        {"return pcall(require, 'ffi') and 0 or 1", 1},
        {"return pcall(require, 'socket') and 0 or 1", 1},
        {"return math.floor(string.len('abc') + table.getn({1, 2}))", 5},
#if VEXA_LUAJIT
        {"return bit.band(6, 3)", 2},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        EXPECT_DOUBLE_EQ(host.RunNumber(c.chunk), c.expected);
    }
}

TEST_F(LuaHostTest, SourcesLoadOnlyFromThePackagedFolder) {
    WriteSource("lib/curves.lua", "return { double = function(x) return 2 * x end }");
    // Counts its own runs in a global, so the test can tell whether the file was executed again.
    WriteSource("values.lua", "g_loaded = (g_loaded or 0) + 1\nreturn 21");
    WriteSource("broken.lua", "return +");
    // The dot in the module name becomes a folder separator: 'lib.curves' is read from
    // lib/curves.lua.
    EXPECT_DOUBLE_EQ(host.RunNumber("return require('lib.curves').double(4)"), 8);
    EXPECT_DOUBLE_EQ(host.RunNumber("return dofile('values.lua') * 2"), 42);
    EXPECT_DOUBLE_EQ(host.RunNumber("return loadfile('values.lua')()"), 21);
    host.RunFile("values.lua");
    // dofile, the function returned by loadfile, and RunFile each executed the file once, so none
    // of them reuses an earlier result the way require does.
    EXPECT_EQ(host.GetGlobalNumber("g_loaded"), 3.0);

    // The message lists each place that was tried, in order: the preload table, then the packaged
    // folder with ".lua" added to the module name.
    EXPECT_EQ(ErrorOf([&] { host.Run("require('missing')"); }),
              "chunk:1: module 'missing' not found:\n\tno field package.preload['missing']\n"
              "\tcannot read 'missing.lua': no such file in " +
                  folder_.string());
    // A file that exists but does not compile stops the search, and require wraps the compiler's
    // message with module and file name. RunFile below passes the same message on bare.
    EXPECT_EQ(ErrorOf([&] { host.Run("require('broken')"); }),
              "error loading module 'broken' from packaged source 'broken.lua':\n"
              "\tbroken.lua:1: unexpected symbol near '+'");
    EXPECT_EQ(ErrorOf([&] { host.RunFile("broken.lua"); }),
              "broken.lua:1: unexpected symbol near '+'");
    // Names that would leave the folder are refused before the file system is asked.
    const std::string outside = (folder_.parent_path() / "x.lua").string();
    // One name each for a step to the parent, an absolute path, an empty segment and a "."
    // segment. The last one points at values.lua, which exists, so its refusal must come from the
    // spelling and not from a missing file.
    for (const std::string& name : {std::string("../x.lua"), outside, std::string("lib//x.lua"),
                                    std::string("./values.lua")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { host.RunFile(name); }),
                  "cannot read '" + name + "': not a packaged source name");
    }
    // loadfile does not raise on a refused name but returns nil and a message; select(2, ...)
    // picks the message, and its presence gives 1.
    EXPECT_DOUBLE_EQ(host.RunNumber("return select(2, loadfile('../x.lua')) ~= nil and 1 or 0"), 1);
}

TEST_F(LuaHostTest, WithoutALoaderNothingIsFound) {
    // A separate host, because the fixture's own already has a loader. Without one, reading a file
    // still fails with a LuaError, worded differently from a missing file.
    LuaHost bare;
    EXPECT_EQ(ErrorOf([&] { bare.RunFile("startup.lua"); }),
              "cannot read 'startup.lua': no Lua sources are packaged");
}

TEST_F(LuaHostTest, PrintWritesInformationLines) {
    host.Run("print('level', 3, nil, true)");
    // The whole print call makes one entry, with its arguments joined by tabs and nil and true
    // spelled out. The ASSERT stops the test before index 0 is read from an empty list.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].text, "[lua] level\t3\tnil\ttrue");
}

// A plain TEST, since the check is a static function on the name alone and needs neither host nor
// folder.
TEST(LuaPackagedSources, SafeNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Dots inside a segment are fine, as in "a.b.lua", but a segment that is empty, "." or ".." is
    // not; "lib/" fails because its last segment is empty. Backslash and colon are refused as
    // well, since Windows reads them as a separator and a drive mark.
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
