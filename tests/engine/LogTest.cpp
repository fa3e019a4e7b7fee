/*
 * Drives the process-wide log through its static calls and checks what reaches the attached sinks:
 * level filtering, lazy formatting, sink registration, lines from two threads, and the text
 * written to stderr and to a file. The log tests attach their own sinks through ScopedSink, write
 * some lines and then compare what arrived. Level and sink list outlive a test, so the fixture
 * resets both around it. Within a test the sink is declared before its ScopedSink, so that the
 * registration ends before the sink is destroyed.
 */
#include "engine/log/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace log_test {

// Counts how often the log formats it.
struct Counted {
    // A pointer, because the formatter gets a const Counted and must still raise the caller's
    // counter.
    int* calls;
};
// Stands in the namespace of Counted so that argument-dependent lookup can find it from the log's
// formatting code, which is declared earlier.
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
        Log::RemoveSink(Log::stderrSink());
        Log::SetMinimumLevel(LogLevel::Info);
    }
    // Runs even after a failed ASSERT has ended the test body, and by then the body's own
    // ScopedSinks are gone.
    void TearDown() override {
        Log::SetMinimumLevel(LogLevel::Info);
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
    // The minimum is inclusive: Warning passes at minimum Warning. The extra parentheses keep the
    // comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"warning 2", "error 3"}));
    const std::vector<engine::CapturedLine> entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[1].level, LogLevel::Error);
    EXPECT_FALSE(Log::Enabled(LogLevel::Info));
    EXPECT_TRUE(Log::Enabled(LogLevel::Error));
}

TEST_F(LogTest, FilteredLinesAreNotFormatted) {
    int calls = 0;
    const log_test::Counted counted{&calls};
    // No sink at all: nothing is formatted even at an enabled level.
    Log::Error("{0}", counted);
    // Enabled looks at the sinks as well as the level: Error is above the minimum Info here, yet
    // the answer is false while nothing is attached.
    EXPECT_FALSE(Log::Enabled(LogLevel::Error));
    EXPECT_EQ(calls, 0);

    CaptureSink capture;
    ScopedSink scope(capture);
    Log::SetMinimumLevel(LogLevel::Error);
    Log::Info("{0}", counted);
    Log::Warning("{0}", counted);
    EXPECT_EQ(calls, 0);
    Log::Error("got {0}", counted);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"got counted"});
}

TEST_F(LogTest, CaptureSinkQueries) {
    CaptureSink capture;
    ScopedSink scope(capture);
    Log::Info("player: {0}", "taxi");
    Log::Error("game data validation error");
    Log::Error("second {0}", 2.5f);
    EXPECT_TRUE(capture.Contains("validation"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "player: taxi"));
    // Level and text must match on the same line: an Info line exists and "validation" occurs, but
    // only in an Error line.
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
    Log::AddSink(outer); // a second registration is ignored
    {
        CaptureSink inner;
        ScopedSink innerScope(inner);
        Log::Info("both");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"both"});
    }
    Log::Info("outer only");
    // "both" appears once although outer was added twice, and the end of the inner block did not
    // detach outer.
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"both", "outer only"}));
}

TEST_F(LogTest, LinesFromTwoThreadsStayWhole) {
    CaptureSink capture;
    ScopedSink scope(capture);
    // Static, so the lambda can use it without a capture.
    static constexpr int kLines = 500;
    std::thread background([] {
        for (int i = 0; i < kLines; ++i) {
            Log::Info("background line {0} of {1}", i, kLines);
        }
    });
    for (int i = 0; i < kLines; ++i) {
        Log::Warning("main line {0} of {1}", i, kLines);
    }
    // Joining first makes sure the background lines are all in before they are counted: 2 * 500 =
    // 1000.
    background.join();
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u * kLines);
    EXPECT_EQ(capture.Count(LogLevel::Info), static_cast<std::size_t>(kLines));
    for (const std::string& line : lines) {
        // The order of the two threads' lines is left open; a line cut short or with another one
        // glued to its end would fail here.
        EXPECT_TRUE(line.ends_with(" of 500")) << line;
    }
}

TEST_F(LogTest, StderrAndFileSinksPrefixLevels) {
    engine::StderrSink stderrSink;
    {
        ScopedSink scope(stderrSink);
        ::testing::internal::CaptureStderr();
        Log::Info("plain");
        Log::Warning("careful");
        Log::Error("broken {0}", 7);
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
        // The first sink was destroyed at the end of its block, so "first" is already in the file
        // and append mode has to keep it.
        engine::FileSink file(path, /*append=*/true);
        ScopedSink scope(file);
        Log::Error("second");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "first\n[error] second\n");
    std::filesystem::remove(path);
    // A missing parent folder is not created, and the failure shows in isOpen rather than as an
    // exception.
    EXPECT_FALSE(engine::FileSink(path.parent_path() / "missing-dir" / "x.log").isOpen());
}

TEST(LogLevelNames, ParseCommandLineSpelling) {
    EXPECT_EQ(engine::EnumFromNameIgnoreCase<LogLevel>("warning"), LogLevel::Warning);
    EXPECT_EQ(engine::EnumFromNameIgnoreCase<LogLevel>("ERROR"), LogLevel::Error);
    EXPECT_EQ(engine::EnumFromNameIgnoreCase<LogLevel>("verbose"), std::nullopt);
}

} // namespace
