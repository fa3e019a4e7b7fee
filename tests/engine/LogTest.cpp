/*
 * Exercises the process-wide log through sinks that tests register: which lines the minimum level
 * and a sink's own level let through, when arguments are formatted, and how files are appended to
 * and rotated. The log is shared state, so the fixture detaches stderr and sets level Info before
 * a test, then restores both afterwards. Within a test a sink is declared before the ScopedSink
 * that registers it, so the registration ends before the sink is destroyed. The test then logs
 * some lines and compares the captured lines, the stderr text or the files with what it expects.
 */
#include "engine/log/Log.h"
#include "engine/log/FileSink.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace log_test {

// Counts how often the log formats it.
struct Counted {
    // A pointer, because AppendFormatted gets the value as const and must still count; the counter
    // stays with the test and has to outlive the log calls.
    int* calls;
};
// The log picks this overload for a Counted argument, so the counter tells exactly how many times
// the value was turned into text.
void AppendFormatted(std::string& out, const Counted& value, std::string_view) {
    ++*value.calls;
    out += "counted";
}

} // namespace log_test

namespace {

using engine::CaptureSink;
using engine::Log;
using engine::LogLevel;
using engine::ScopedSink;

// Each test starts at level Info with only its own sinks (stderr is detached) and leaves the log
// as it found it.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With stderr detached the log has no sink at all until a test registers one;
        // FilteredLinesAreNotFormatted depends on that.
        Log::RemoveSink(Log::stderrSink());
        Log::SetMinimumLevel(LogLevel::Info);
    }
    void TearDown() override {
        Log::SetMinimumLevel(LogLevel::Info);
        // Runs after the test body has returned, so the scoped sinks of the test are already
        // unregistered when stderr comes back.
        Log::AddSink(Log::stderrSink());
    }
};

TEST_F(LogTest, MinimumLevelFilters) {
    CaptureSink capture;
    ScopedSink scope(capture);
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("info {0}", 1);
    Log::Warning("warning {0}", 2);
    Log::Error("error {0}", 3);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"warning 2", "error 3"}));
    const std::vector<engine::CapturedLine> entries = capture.Entries();
    // An ASSERT, since the next lines index the entries and must not run on a shorter vector.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[1].level, LogLevel::Error);
    EXPECT_FALSE(Log::Enabled(LogLevel::Info));
    EXPECT_TRUE(Log::Enabled(LogLevel::Error));
}

TEST_F(LogTest, EachSinkReceivesItsOwnLevelsUnderTheMinimum) {
    CaptureSink everything;
    CaptureSink quiet;
    ScopedSink everythingScope(everything);
    // The second argument is this sink's own threshold; the scope above passes none and its sink
    // receives Info lines as well.
    ScopedSink quietScope(quiet, LogLevel::Warning);
    Log::Info("info");
    Log::Warning("warning");
    EXPECT_EQ(everything.Lines(), (std::vector<std::string>{"info", "warning"}));
    EXPECT_EQ(quiet.Lines(), std::vector<std::string>{"warning"});

    // The process-wide minimum applies on top of every sink's level.
    Log::SetMinimumLevel(LogLevel::Error);
    // Passes the threshold of both sinks but not the minimum, so neither gets it: the Warning
    // count of the first sink below is still 1, from the earlier line.
    Log::Warning("dropped");
    Log::Error("error");
    EXPECT_EQ(quiet.Lines(), (std::vector<std::string>{"warning", "error"}));
    EXPECT_EQ(everything.Count(LogLevel::Warning), 1u);

    EXPECT_EQ(Log::SinkLevel(quiet), LogLevel::Warning);
    EXPECT_TRUE(Log::SetSinkLevel(quiet, LogLevel::Info));
    EXPECT_EQ(Log::SinkLevel(quiet), LogLevel::Info);
    Log::AddSink(quiet, LogLevel::Error); // registered already: only its level changes
    EXPECT_EQ(Log::SinkLevel(quiet), LogLevel::Error);
    // A sink that was never added has no level: setting one reports false instead of registering
    // it, and reading gives no value.
    CaptureSink unregistered;
    EXPECT_FALSE(Log::SetSinkLevel(unregistered, LogLevel::Info));
    EXPECT_EQ(Log::SinkLevel(unregistered), std::nullopt);
}

TEST_F(LogTest, FilteredLinesAreNotFormatted) {
    int calls = 0;
    const log_test::Counted counted{&calls};
    // No sink at all: nothing is formatted even at an enabled level.
    Log::Error("{0}", counted);
    EXPECT_FALSE(Log::Enabled(LogLevel::Error));
    EXPECT_EQ(calls, 0);

    CaptureSink capture;
    ScopedSink scope(capture);
    Log::SetMinimumLevel(LogLevel::Error);
    Log::Info("{0}", counted);
    Log::Warning("{0}", counted);
    EXPECT_EQ(calls, 0);
    // The one line so far that passes the minimum and has a sink to go to, so the counter moves
    // from 0 to 1.
    Log::Error("got {0}", counted);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"got counted"});

    // A level only a removed sink wanted is filtered again.
    Log::SetMinimumLevel(LogLevel::Info);
    CaptureSink quiet;
    ScopedSink quietScope(quiet, LogLevel::Warning);
    {
        // While this sink is registered Info has a taker; the end of the block removes it again.
        CaptureSink verbose;
        ScopedSink verboseScope(verbose);
        EXPECT_TRUE(Log::Enabled(LogLevel::Info));
    }
    // The first sink was the last one that still took Info. Raising it to Warning leaves no taker,
    // so Info counts as disabled and the argument stays unformatted although the minimum is Info.
    Log::SetSinkLevel(capture, LogLevel::Warning);
    Log::Info("{0}", counted);
    EXPECT_FALSE(Log::Enabled(LogLevel::Info));
    EXPECT_EQ(calls, 1);
}

TEST_F(LogTest, CaptureSinkQueries) {
    CaptureSink capture;
    ScopedSink scope(capture);
    Log::Info("player: {0}", "taxi");
    Log::Error("game data validation error");
    Log::Error("second {0}", 2.5f);
    EXPECT_TRUE(capture.Contains("validation"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "player: taxi"));
    // Level and text must match on the same line: there is an Info line and there is a line with
    // this text, but the latter is an Error.
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "validation"));
    EXPECT_FALSE(capture.Contains("absent"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LogTest, SinksComeAndGo) {
    CaptureSink outer;
    ScopedSink outerScope(outer);
    // If it counted twice, each line below would be captured twice and the last comparison would
    // see four lines instead of two.
    Log::AddSink(outer); // a second registration is ignored
    {
        CaptureSink inner;
        ScopedSink innerScope(inner);
        Log::Info("both");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"both"});
    }
    Log::Info("outer only");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"both", "outer only"}));
}

TEST_F(LogTest, LinesFromTwoThreadsStayWhole) {
    CaptureSink capture;
    ScopedSink scope(capture);
    // Static storage lets the thread's lambda use the constant with an empty capture list.
    static constexpr int kLines = 500;
    std::thread background([] {
        for (int i = 0; i < kLines; ++i) {
            Log::Info("background line {0} of {1}", i, kLines);
        }
    });
    for (int i = 0; i < kLines; ++i) {
        Log::Warning("main line {0} of {1}", i, kLines);
    }
    // Must come before the lines are read, or some background lines could still be on their way.
    background.join();
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u * kLines);
    EXPECT_EQ(capture.Count(LogLevel::Info), static_cast<std::size_t>(kLines));
    for (const std::string& line : lines) {
        // How the two threads interleave is not fixed, so the order is left unchecked. A line cut
        // short or mixed with another would lose this ending or change the total of 1000.
        EXPECT_TRUE(line.ends_with(" of 500")) << line;
    }
}

TEST_F(LogTest, StderrAndFileSinksPrefixLevels) {
    // A separate stderr sink, because SetUp has removed the shared one.
    engine::StderrSink stderrSink;
    {
        ScopedSink scope(stderrSink);
        ::testing::internal::CaptureStderr();
        Log::Info("plain");
        Log::Warning("careful");
        Log::Error("broken {0}", 7);
        // Info lines carry no prefix, while the two higher levels do. Fetching the text also ends
        // the redirection of stderr.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "plain\n[warning] careful\n[error] broken 7\n");
    }

    // The process id keeps test processes that run at the same time from writing to one file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vexa-log-test-" + std::to_string(::getpid()) + ".log");
    {
        engine::FileSink file(path);
        ASSERT_TRUE(file.isOpen());
        ScopedSink scope(file);
        Log::Info("first");
    }
    {
        // The first sink is destroyed at the end of its block, before this one opens the same
        // path; append keeps the line it wrote.
        engine::FileSink file(path, {.append = true});
        ScopedSink scope(file);
        Log::Error("second");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "first\n[error] second\n");
    std::filesystem::remove(path);
    // The folder does not exist. The constructor does not throw for that; the failure shows in
    // isOpen() and in error(), which names the path.
    const engine::FileSink missing(path.parent_path() / "missing-dir" / "x.log");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_NE(missing.error().find("missing-dir/x.log"), std::string::npos) << missing.error();
}

// A private folder for the files of one test.
class LogFileTest : public LogTest {
protected:
    LogFileTest() { std::filesystem::create_directories(dir_); }
    ~LogFileTest() override {
        // The overload with an error code does not throw on file system errors; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Every file of the folder and what it holds.
    std::map<std::string, std::string> Files() const {
        // Keyed by file name, so the order in which the folder is listed does not matter and an
        // unexpected extra file makes a comparison fail.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }

    // Initialized before the constructor body uses it, even though it is declared last.
    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("vexa-log-files-" + std::to_string(::getpid()));
};

TEST_F(LogFileTest, TheFileMovesAsideBeforeALineWouldTakeItPastItsSize) {
    using Contents = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        engine::FileSinkOptions options;
        const char* before; // what the file holds when the sink opens it, or null for no file
        std::vector<const char*> lines;
        Contents after;
    };
    // "line N\n" is 7 bytes: two lines fit in 14 bytes, a third does not.
    const Case cases[] = {
        {"unbounded",
         {.append = false, .maxBytes = 0},
         nullptr,
         {"line 1", "line 2", "line 3"},
         Contents{{"run.log", "line 1\nline 2\nline 3\n"}}},
        {"two old files kept, the oldest lines dropped",
         {.append = false, .maxBytes = 14, .keep = 2},
         nullptr,
         {"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7"},
         Contents{{"run.log", "line 7\n"},
                  {"run.log.1", "line 5\nline 6\n"},
                  {"run.log.2", "line 3\nline 4\n"}}},
        {"none kept",
         {.append = false, .maxBytes = 14, .keep = 0},
         nullptr,
         {"line 1", "line 2", "line 3"},
         Contents{{"run.log", "line 3\n"}}},
        {"a line longer than the size still gets a file of its own",
         {.append = false, .maxBytes = 4, .keep = 1},
         nullptr,
         {"line 1", "line 2"},
         Contents{{"run.log", "line 2\n"}, {"run.log.1", "line 1\n"}}},
        {"appending counts what was there",
         {.append = true, .maxBytes = 14, .keep = 1},
         "old 1\nold 2\n",
         {"line 1"},
         Contents{{"run.log", "line 1\n"}, {"run.log.1", "old 1\nold 2\n"}}},
        {"appending below the size",
         {.append = true, .maxBytes = 14, .keep = 1},
         "old 1\n",
         {"line 1"},
         Contents{{"run.log", "old 1\nline 1\n"}}},
        {"starting empty drops what was there",
         {.append = false, .maxBytes = 14, .keep = 1},
         "old 1\nold 2\n",
         {"line 1"},
         Contents{{"run.log", "line 1\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old files of the previous case, such as run.log.1, would otherwise turn up in this
        // case's comparison.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (c.before)
            std::ofstream(dir_ / "run.log") << c.before;
        {
            // When appending, the existing bytes count: 12 old bytes plus 7 make 19, so the file
            // moves first, while 6 plus 7 make 13 and the line stays in the same file.
            engine::FileSink file(dir_ / "run.log", c.options);
            ASSERT_TRUE(file.isOpen()) << file.error();
            ScopedSink scope(file);
            for (const char* line : c.lines)
                Log::Info("{0}", line);
        }
        // Read only after the block above has destroyed the sink, so nothing is left in an open
        // stream.
        EXPECT_EQ(Files(), c.after);
    }
}

TEST(LogLevelNames, ParseCommandLineSpelling) {
    EXPECT_EQ(engine::EnumFromNameIgnoreCase<LogLevel>("warning"), LogLevel::Warning);
    EXPECT_EQ(engine::EnumFromNameIgnoreCase<LogLevel>("ERROR"), LogLevel::Error);
    EXPECT_EQ(engine::EnumFromNameIgnoreCase<LogLevel>("verbose"), std::nullopt);
}

} // namespace
