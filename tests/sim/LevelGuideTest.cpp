// The data docs' "How to add a level", followed to the letter in a copy of the game's data: its
// files and entries are put in, and its command runs the new level to its end.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/log/Log.h"
#include "tests/support/DataRootOverride.h"
#include "tests/support/DocExamples.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

constexpr const char* kSection = "How to add a level";
constexpr std::string_view kProgram = "build/release/vexa ";

// The words of the guide's command after the program's name.
std::vector<std::string> CommandArguments(const std::vector<DocBlock>& blocks) {
    for (const DocBlock& block : blocks) {
        std::istringstream lines(block.text);
        for (std::string line; std::getline(lines, line);)
            if (block.language == "sh" && line.starts_with(kProgram)) {
                std::istringstream words(line.substr(kProgram.size()));
                std::vector<std::string> out;
                for (std::string word; words >> word;)
                    out.push_back(word);
                return out;
            }
    }
    return {};
}

TEST(LevelGuide, TheStepsOfTheDataDocsMakeALevelThatTheirCommandRunsToItsEnd) {
    const std::filesystem::path data = TestWorld::DataRoot();
    std::vector<DocBlock> guide;
    for (DocBlock& block : FencedBlocks(data / "README.md"))
        if (block.section == kSection)
            guide.push_back(std::move(block));

    TempDataRoot root(data);
    int applied = 0;
    for (const DocBlock& block : guide)
        if (block.language == "json") {
            SCOPED_TRACE(block.Where());
            ApplyExample(root, block);
            ++applied;
        }
    ASSERT_GE(applied, 5) << "sections, description, scene and the two entries";

    const std::vector<std::string> words = CommandArguments(guide);
    ASSERT_FALSE(words.empty()) << "the guide shows the command that runs the level";
    std::vector<const char*> args;
    for (const std::string& word : words)
        args.push_back(word.c_str());
    const Vexa::ParsedCommandLine parsed = Vexa::ParseCommandLine(args);
    ASSERT_TRUE(parsed.options) << parsed.error;

    // The program's log stays out of the test's output.
    CaptureSink log;
    ScopedSink logScope(log);
    DataRootOverride dataRoot(root.path());
    TempDataRoot saves;
    const ProgramRun run = RunProgram(*parsed.options, saves.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary["level"], "level4");
    EXPECT_EQ(summary["height"], 24.0) << "the one section's height";
    EXPECT_EQ(summary["won"], true);
    EXPECT_EQ(summary["gold"], 1) << "the coin on the fighter's line";
}

} // namespace
} // namespace engine::test
