// Every JSON example of the Markdown docs, put into a copy of the game's data where its fence
// says it belongs and loaded through the loader of that file, loads without an error or warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DataError.h"
#include "engine/data/DataStore.h"
#include "engine/input/InputAxis.h"
#include "engine/render/SortingLayer.h"
#include "tests/support/DocExamples.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

// The repository's Markdown files, build folders and hidden folders left out.
std::vector<std::filesystem::path> MarkdownDocs(const std::filesystem::path& repo) {
    std::vector<std::filesystem::path> out;
    for (auto it = std::filesystem::recursive_directory_iterator(repo);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "build" || name.starts_with('.')))
            it.disable_recursion_pending();
        else if (it->is_regular_file() && it->path().extension() == ".md")
            out.push_back(it->path());
    }
    return out;
}

std::string WithoutPrefix(const std::string& file, std::string_view prefix) {
    return file.substr(prefix.size(), file.size() - prefix.size() - 5); // and ".json"
}

// Loads `file` of `root` as the program would; a load error is thrown as DataError, a problem
// of a loader that only logs stays in the log.
void LoadDataFile(TestWorld& tw, const TempDataRoot& root, const std::string& file) {
    if (file.starts_with("audio/")) {
        AudioSystem(tw.world(), nullptr).Load(root.path());
        return;
    }
    if (file == "project/sortingLayers.json") {
        const std::vector<std::string> kept = SortingLayer::names();
        const bool read = SortingLayer::LoadFile(root.path() / file);
        SortingLayer::SetNames(kept);
        if (!read)
            throw DataError(file + ": not read");
        return;
    }
    if (file == "project/input.json") {
        InputAxis::Load(root.path() / file, file);
        return;
    }
    if (file.starts_with("scenes/")) {
        // Registered under its own path, so that any scene file can be built by name.
        nlohmann::ordered_json registry =
            nlohmann::ordered_json::parse(root.Read("project/scenes.json"));
        registry["scenes"][file] = file;
        root.Write("project/scenes.json", registry.dump(2));
    }
    DataStore store(tw.world(), root.path());
    store.LoadProject();
    if (file.starts_with("scenes/"))
        store.BuildScene(tw.world(), file);
    else if (file.starts_with("templates/"))
        store.Template(WithoutPrefix(file, "templates/"));
    else if (file.starts_with("assets/"))
        store.Asset(WithoutPrefix(file, "assets/"));
    else if (!file.starts_with("project/"))
        throw DataError(file + ": no loader for this folder");
}

std::vector<std::string> Problems(const CaptureSink& log) {
    std::vector<std::string> out;
    for (const CapturedLine& line : log.Entries())
        if (line.level != LogLevel::Info)
            out.push_back(line.text);
    return out;
}

// The examples of one section of a doc build on each other (a scene names the section templates
// shown before it): each section's go into one copy of the data, in order, and each is loaded
// once it is in.
TEST(DocExamples, EveryJsonExampleLoadsWhereItsFenceSaysItBelongs) {
    const std::filesystem::path data = TestWorld::DataRoot();
    std::vector<std::vector<DocBlock>> sections;
    const std::filesystem::path repo = data.parent_path();
    for (const std::filesystem::path& doc : MarkdownDocs(repo))
        for (DocBlock& block : FencedBlocks(doc)) {
            if (block.language != "json")
                continue;
            block.doc = std::filesystem::relative(doc, repo).string();
            if (sections.empty() || sections.back().front().doc != block.doc ||
                sections.back().front().section != block.section)
                sections.emplace_back();
            sections.back().push_back(std::move(block));
        }
    std::size_t examples = 0;
    for (const auto& section : sections)
        examples += section.size();
    ASSERT_GE(examples, 20u) << "the data docs hold the examples";

    for (const auto& section : sections) {
        TestWorld tw;
        TempDataRoot root(data);
        for (const DocBlock& example : section) {
            SCOPED_TRACE(example.Where());
            ASSERT_FALSE(example.file.empty())
                << "fence it as ```json <file> (or <file>#<pointer> for a fragment)";
            tw.log().Clear();
            std::string error;
            try {
                ApplyExample(root, example);
                LoadDataFile(tw, root, example.file);
            } catch (const std::exception& e) {
                error = e.what();
            }
            EXPECT_EQ(error, "");
            EXPECT_EQ(Problems(tw.log()), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace engine::test
