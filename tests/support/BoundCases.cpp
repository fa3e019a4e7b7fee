/*
 * Turns each table row into a small data folder on disk, loads it through a real DataStore and
 * compares the error text and the captured warnings with what the row expects. Each row gets its
 * own world, log and folder, so no warning or file carries over to the next one.
 */
#include "tests/support/BoundCases.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/DataError.h"
#include "engine/data/DataStore.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

std::vector<std::string> Warnings(const CaptureSink& log) {
    std::vector<std::string> out;
    for (const CapturedLine& line : log.Entries())
        if (line.level == LogLevel::Warning)
            out.push_back(line.text);
    return out;
}

} // namespace

void ExpectBoundCases(std::span<const BoundCase> cases) {
    const std::filesystem::path project = TestWorld::DataRoot() / "project";
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw;
        TempDataRoot root;
        // The folder has to exist first, since copy_file does not create missing parent
        // directories.
        std::filesystem::create_directories(root.path() / "project");
        for (const char* file : {"layers.json", "tags.json"})
            std::filesystem::copy_file(project / file, root.path() / "project" / file);
        root.Write("project/scenes.json", R"({"scenes": {"Probe": "scenes/probe.json"}})");
        root.Write("scenes/probe.json",
                   std::string(R"({"objects": [{"name": "Probe", )") + c.object + "}]}");
        if (c.probeTemplate)
            root.Write("templates/probe.json", c.probeTemplate);

        // Stays empty when the load goes through; an exception other than DataError is not caught
        // here and leaves the function.
        std::string error;
        try {
            DataStore store(tw.world(), root.path());
            store.LoadProject();
            store.BuildScene(tw.world(), "Probe");
        } catch (const DataError& e) {
            error = e.what();
        }
        // Both comparisons run for each outcome: a Warning row with message "m" needs an empty
        // error and exactly one warning "m", while an Error row also needs an empty warning list.
        EXPECT_EQ(error, c.outcome == BoundOutcome::Error ? c.message : "");
        const std::vector<std::string> expected = c.outcome == BoundOutcome::Warning
                                                      ? std::vector<std::string>{c.message}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(Warnings(tw.log()), expected);
    }
}

} // namespace engine::test
