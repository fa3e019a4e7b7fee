// Paths read from data: built at load with their event points in place, and bad path data (no
// points, numbers that are not finite, a path name nothing has) refused with the file and the
// JSON pointer.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataStore.h"
#include "game/movement/MasterPath.h"
#include "game/movement/PathData.h"
#include "game/movement/PathFollower.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

// A straight drop from (0, 0) to (0, -8) whose tangents lie on their own points, so the path is
// exactly 8 long. The checks lean on that: distance 3 is at y = -3, and a distance of 99 has to
// come back to 8.
constexpr const char* kLine =
    R"({"type": "PathData", "controlPoints": [
         {"pos": [0, 0], "inTangent": [0, 0], "outTangent": [0, 0], "name": "start"},
         {"pos": [0, -8], "inTangent": [0, -8], "outTangent": [0, -8], "name": "end"}]})";

// A data folder with the game's layers and tags, a probe scene and the given files.
class PathDataTest : public ::testing::Test {
protected:
    // Makes the smallest project the loader accepts, then adds the caller's files, with paths
    // relative to the temporary root. The scene list names "Probe" as scenes/probe.json, so each
    // caller has to supply that file itself.
    void Write(const std::vector<std::pair<std::string, std::string>>& files) {
        const std::filesystem::path project = engine::test::TestWorld::DataRoot() / "project";
        std::filesystem::create_directories(root->path() / "project");
        // Copied from the real project, so the names of layers and tags are those the game uses.
        // Overwriting lets this run again on the same root, where a plain copy would throw on a
        // file that exists.
        for (const char* file : {"layers.json", "tags.json"})
            std::filesystem::copy_file(project / file, root->path() / "project" / file,
                                       std::filesystem::copy_options::overwrite_existing);
        root->Write("project/scenes.json", R"({"scenes": {"Probe": "scenes/probe.json"}})");
        for (const auto& [file, text] : files)
            root->Write(file, text);
    }
    // The load error of the probe scene, "" when it loads.
    std::string LoadError() {
        // Only DataError becomes text; another kind of exception escapes and fails the test. When
        // the load throws, the roots are not assigned and keep what they held before.
        try {
            store = std::make_unique<engine::DataStore>(tw.world(), root->path());
            store->LoadProject();
            roots = store->BuildScene(tw.world(), "Probe");
        } catch (const engine::DataError& e) {
            return e.what();
        }
        return "";
    }

    engine::test::TestWorld tw;
    // Held by pointer so that a test can swap in an empty folder between cases.
    std::unique_ptr<engine::test::TempDataRoot> root =
        std::make_unique<engine::test::TempDataRoot>();
    // Keeps the assets the scene refers to.
    std::unique_ptr<engine::DataStore> store;
    // Declared last and so destroyed first: the objects go before the store whose assets they
    // refer to, and before the world they were built in.
    std::vector<std::unique_ptr<engine::GameObject>> roots;
};

TEST_F(PathDataTest, APathFromDataIsBuiltAtLoadWithItsEventsWhereWritten) {
    // The event point refers to the EventBase on its own object with ".", and the follower on the
    // child reaches the path on its parent with "..". The second point lies far beyond the end on
    // purpose.
    Write({{"assets/paths/line.json", kLine},
           {"scenes/probe.json", R"({"objects": [{"name": "Wave", "components": [
               {"type": "MasterPath", "pathName": "line", "looped": false, "mirrored": true,
                "pathData": {"asset": "paths/line"},
                "eventPoints": [{"positionOnPath": 3, "events": [{"ref": ".", "component": "EventBase"}]},
                                {"positionOnPath": 99}]},
               {"type": "EventBase"}],
             "children": [{"name": "Flyer", "components": [
               {"type": "PathFollower", "pathOwner": {"ref": ".."}, "pathNames": ["line"]}]}]}]})"}});
    // Has to stop the test on failure, as a refused scene leaves the roots empty.
    ASSERT_EQ(LoadError(), "");
    const auto* path = roots.at(0)->GetComponent<MasterPath>();
    ASSERT_EQ(path->cachedSections.size(), 1u);
    EXPECT_EQ(path->cachedSections[0].points.size(), 2u);
    EXPECT_NEAR(path->CachedPathLength(), 8.0f, 1e-4f);
    // Written distances stay (within the path); their positions are filled in.
    ASSERT_EQ(path->eventPoints.size(), 2u);
    // Compared exactly, since a distance inside the path must not be recomputed. Walking 3 down
    // from (0, 0) gives the cached y of -3.
    EXPECT_EQ(path->eventPoints[0].positionOnPath, 3.0f);
    EXPECT_NEAR(path->eventPoints[0].cachedPosition.y, -3.0f, 1e-4f);
    EXPECT_EQ(path->eventPoints[0].events.size(), 1u);
    // 99 is beyond the 8 units of the path and is pulled back to its end.
    EXPECT_NEAR(path->eventPoints[1].positionOnPath, path->CachedPathLength(), 1e-6f);
    EXPECT_EQ(path->GetControlPoint(1, MasterPath::SampleSpace::local).name, "end");
}

// Each case is a small project with one mistake, and the whole message is compared: file, JSON
// pointer, then the reason. A change to the wording of a load error has to be made here too.
TEST_F(PathDataTest, BadPathDataNamesTheFileAndTheField) {
    // The follower's first name exists and the second does not, so the pointer has to end in
    // /pathNames/1. This shows that each name is looked up, not just the first.
    const std::string wave = R"({"objects": [{"name": "Probe", "components": [
        {"type": "MasterPath", "pathName": "swoop", "pathData": {"asset": "paths/probe"}}],
        "children": [{"name": "Flyer", "components": [
            {"type": "PathFollower", "pathOwner": {"ref": ".."}, "pathNames": ["swoop", "nope"]}]}]}]})";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* error;
    };
    // The file lands under assets/, while scenes refer to it as "paths/probe", without the folder
    // and the extension.
    const auto withPath = [](const char* pathData) {
        return std::pair<std::string, std::string>{"assets/paths/probe.json", pathData};
    };
    const auto scene = [](std::string text) {
        return std::pair<std::string, std::string>{"scenes/probe.json", std::move(text)};
    };
    // Left open inside the component list: each user appends one component and the closing
    // brackets "]}]}". The component is thus at /objects/0/components/0 in the expected pointers.
    const std::string oneComponent = R"({"objects": [{"name": "Probe", "components": [)";
    // The two bad numbers fail at different stages. 1e999 is valid JSON that overflows, so the
    // error can point at /controlPoints/0/pos/0; NaN is not JSON at all, so there is only a line
    // and a column, 49 being the N. For the template, the error points at the override in the
    // scene, where the wrong name was written, not at the template's file.
    const Case cases[] = {
        {"no points",
         {withPath(R"({"type": "PathData", "controlPoints": []})"),
          scene(oneComponent +
                R"({"type": "MasterPath", "pathData": {"asset": "paths/probe"}}]}]})")},
         "assets/paths/probe.json: /controlPoints: a path needs at least one control point"},
        {"no list of points",
         {withPath(R"({"type": "PathData"})"),
          scene(oneComponent +
                R"({"type": "MasterPath", "pathData": {"asset": "paths/probe"}}]}]})")},
         "assets/paths/probe.json: /controlPoints: a path needs at least one control point"},
        {"a number beyond every float",
         {withPath(R"({"type": "PathData", "controlPoints": [{"pos": [1e999, 0]}]})"),
          scene(oneComponent +
                R"({"type": "MasterPath", "pathData": {"asset": "paths/probe"}}]}]})")},
         "assets/paths/probe.json: /controlPoints/0/pos/0: number overflow parsing '1e999'"},
        {"NaN",
         {withPath(R"({"type": "PathData", "controlPoints": [{"pos": [NaN, 0]}]})"),
          scene(oneComponent +
                R"({"type": "MasterPath", "pathData": {"asset": "paths/probe"}}]}]})")},
         "assets/paths/probe.json: invalid JSON: parse error at line 1, column 49: syntax error "
         "while "
         "parsing value - invalid literal; last read: '\"pos\": [N'"},
        {"a path without its points",
         {scene(oneComponent + R"({"type": "MasterPath"}]}]})")},
         "scenes/probe.json: /objects/0/components/0/pathData: a path needs its \"pathData\""},
        {"a stored cache",
         {withPath(kLine),
          scene(oneComponent + R"({"type": "MasterPath", "pathData": {"asset": "paths/probe"},
                                                     "cachedSections": [{}]}]}]})")},
         "scenes/probe.json: /objects/0/components/0/cachedSections/0: the sections are built from "
         "the control points; leave \"cachedSections\" out"},
        {"a path name nothing has",
         {withPath(kLine), scene(wave)},
         "scenes/probe.json: /objects/0/children/0/components/0/pathNames/1: no path named 'nope' "
         "on 'Probe' (its paths: 'swoop')"},
        {"a name set by an instance",
         {withPath(kLine),
          {"templates/flyer.json",
           R"({"name": "Flyer", "components": [{"type": "PathFollower"}]})"},
          scene(R"({"objects": [{"name": "Probe", "components": [
                 {"type": "MasterPath", "pathName": "swoop", "pathData": {"asset": "paths/probe"}}],
                 "children": [{"template": "flyer", "overrides": {".": {"PathFollower": {
                     "pathOwner": {"ref": ".."}, "pathNames": ["swop"]}}}}]}]})")},
         "scenes/probe.json: /objects/0/children/0/overrides/./PathFollower/pathNames/0: no path "
         "named 'swop' on 'Probe' (its paths: 'swoop')"},
        {"no owner: the follower's own paths",
         {withPath(kLine),
          scene(oneComponent + R"({"type": "PathFollower", "pathNames": ["swoop"]}]}]})")},
         "scenes/probe.json: /objects/0/components/0/pathNames/0: no path named 'swoop' on "
         "'Probe' (its paths: none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, or files of an earlier one would still be there to be found,
        // such as the path file in the case that has none or the flyer template.
        root = std::make_unique<engine::test::TempDataRoot>();
        Write(c.files);
        // A case that loads without complaint gives "" and fails here as well.
        EXPECT_EQ(LoadError(), c.error);
    }
}

} // namespace
} // namespace Vexa
