/*
 * Checks how command-line arguments become AppOptions or an error text, and that the printed help
 * agrees with what the parser takes. The tests go through the Parse helper, whose result either
 * holds options or leaves them empty and explains why in `error`. No state is shared, so each
 * parse starts from the defaults.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace Vexa {

namespace {
// The list holds only the arguments, without a program name: Parse({}) stands for a start with no
// arguments.
ParsedCommandLine Parse(std::vector<const char*> args) {
    return ParseCommandLine(args);
}
} // namespace

TEST(CommandLine, AcceptedOptions) {
    // Mixes both spellings on purpose: a value may follow as the next argument or after an equals
    // sign.
    auto p = Parse({"--headless", "--frames", "300", "--seconds=2.5", "--seed", "42", "--data-dir",
                    "/tmp/x", "--log-level", "warning", "--summary", "--level", "level1",
                    "--difficulty", "2", "--scene", "Demo"});
    // Has to be an ASSERT: the options are dereferenced right below, which is undefined on an
    // empty optional. On failure the parser's own error is shown.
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
    EXPECT_TRUE(Parse({"-h"}).options->help);
    EXPECT_TRUE(Parse({}).options.has_value());
    EXPECT_EQ(Parse({}).options->logLevel, engine::LogLevel::Warning) << "a quiet console";
    // Zero is a real difficulty and must not be taken for a missing one. The level is there
    // because a difficulty alone is refused.
    EXPECT_EQ(Parse({"--difficulty=0", "--level=level1"}).options->difficulty, 0);
    EXPECT_TRUE(Parse({"--autoplay"}).options->autoplay);
    EXPECT_TRUE(Parse({"--exit-after-level"}).options->exitAfterLevel);
    // Exponent notation is accepted for seconds.
    EXPECT_DOUBLE_EQ(*Parse({"--seconds", "1e-3"}).options->seconds, 0.001);
    EXPECT_EQ(Parse({"--window-size", "1440x2560"}).options->windowSize, std::pair(1440, 2560));
}

// Every option the help names is one the program takes.
TEST(CommandLine, TheHelpNamesOnlyOptionsThatAreTaken) {
    std::istringstream usage(UsageText());
    int named = 0;
    for (std::string line; std::getline(usage, line);) {
        std::istringstream words(line);
        std::string option;
        words >> option;
        // The help line that begins with the short form has the long option as its second word.
        if (option == "-h,")
            words >> option;
        if (!option.starts_with("--"))
            continue;
        ++named;
        // Each option is tried alone, so one that wants a value may well fail with a complaint
        // about that. Only "unknown option" counts as a mismatch here.
        const std::string error = Parse({option.c_str()}).error;
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << option << ": " << error;
    }
    // Without the count, a change in the help's layout could leave the loop with nothing to check
    // and the test would still pass. Adding an option to the help means raising this number.
    EXPECT_EQ(named, 16) << "the help names each option once";
}

// The messages are compared in full, so rewording one in the parser means changing it here too.
TEST(CommandLine, RejectedArgumentsGiveOneLineErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // Apart from the rows about a missing --level, a row should hold a single mistake, so that it
    // is clear which check answers. That is why the difficulty of -1 comes with a level: alone it
    // would also break the rule that --difficulty needs --level.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"fly"}, "unknown option 'fly'"},
        // Not built: refused like any other unknown option.
        {{"--record", "run.rec"}, "unknown option '--record'"},
        {{"--replay", "run.rec"}, "unknown option '--replay'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames="}, "--frames needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--frames", "ten"}, "--frames expects a positive whole number, not 'ten'"},
        {{"--frames", "0"}, "--frames expects a positive whole number, not '0'"},
        {{"--frames", "-3"}, "--frames expects a positive whole number, not '-3'"},
        {{"--frames", "2.5"}, "--frames expects a positive whole number, not '2.5'"},
        {{"--seconds", "-1"}, "--seconds expects a positive number, not '-1'"},
        {{"--seconds", "0"}, "--seconds expects a positive number, not '0'"},
        {{"--window-size", "360"},
         "--window-size expects WIDTHxHEIGHT, each from 16 to 8192, "
         "not '360'"},
        {{"--window-size", "0x640"},
         "--window-size expects WIDTHxHEIGHT, each from 16 to 8192, "
         "not '0x640'"},
        {{"--window-size", "360x99999"},
         "--window-size expects WIDTHxHEIGHT, each from 16 to "
         "8192, not '360x99999'"},
        {{"--seconds", "nan"}, "--seconds expects a positive number, not 'nan'"},
        {{"--seconds", "inf"}, "--seconds expects a positive number, not 'inf'"},
        {{"--seconds", "infinity"}, "--seconds expects a positive number, not 'infinity'"},
        {{"--seconds", "3s"}, "--seconds expects a positive number, not '3s'"},
        {{"--level", "level1", "--difficulty", "-1"},
         "--difficulty expects a whole number from 0, not '-1'"},
        {{"--seed", "1.5"}, "--seed expects a whole number, not '1.5'"},
        {{"--seed", "-2"}, "--seed expects a whole number, not '-2'"},
        {{"--log-level", "debug"}, "--log-level expects info, warning or error, not 'debug'"},
        {{"--difficulty", "1"}, "--difficulty needs --level"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        auto p = Parse(c.args);
        // A refused line must leave no options behind, not even those read before the mistake.
        EXPECT_FALSE(p.options) << c.error;
        EXPECT_EQ(p.error, c.error);
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

} // namespace Vexa
