/*
 * Feeds argument lists, without a program name, to ParseCommandLine through the Parse helper and
 * checks both outcomes: options filled in from accepted arguments, or no options and an exact
 * error text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace Vexa {

namespace {
ParsedCommandLine Parse(std::vector<const char*> args) { return ParseCommandLine(args); }
} // namespace

TEST(CommandLine, AcceptedOptions) {
    // Mixes both spellings of a value, `--seed 42` and `--seconds=2.5`. --difficulty is accepted
    // here because --level is given too.
    auto p = Parse({"--headless", "--frames", "300", "--seconds=2.5", "--seed", "42", "--data-dir",
                    "/tmp/x", "--log-level", "warning", "--summary", "--level", "level1",
                    "--difficulty", "2", "--scene", "Demo"});
    // Stops the test before an empty optional is dereferenced, and prints the parser's own error.
    ASSERT_TRUE(p.options) << p.error;
    const AppOptions& o = *p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 300);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(o.logLevel, engine::LogLevel::Warning);
    EXPECT_TRUE(o.summary);
    EXPECT_EQ(o.level, "level1");
    EXPECT_EQ(o.difficulty, 2);
    EXPECT_EQ(o.scene, "Demo");
    EXPECT_TRUE(Parse({"--help"}).options->help);
    EXPECT_TRUE(Parse({}).options.has_value());
}

TEST(CommandLine, RejectedArgumentsGiveOneLineErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The rows cover an unknown name, a missing value, numbers of the wrong kind or range, an
    // unlisted word, a missing companion option and a value on a flag.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames expects a positive number, not 'ten'"},
        {{"--frames", "0"}, "--frames expects a positive number, not '0'"},
        {{"--seconds", "-1"}, "--seconds expects a positive number, not '-1'"},
        {{"--seed", "1.5"}, "--seed expects a whole number, not '1.5'"},
        {{"--log-level", "debug"}, "--log-level expects info, warning or error, not 'debug'"},
        {{"--difficulty", "1"}, "--difficulty needs --level"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        auto p = Parse(c.args);
        EXPECT_FALSE(p.options) << c.error;
        EXPECT_EQ(p.error, c.error);
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

} // namespace Vexa
