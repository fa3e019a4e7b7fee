// The program started on broken data: one line naming the file and the JSON pointer, status 1,
// never a crash (these once ended it with an uncaught exception or a stack overflow).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/App.h"
#include "engine/log/Log.h"
#include "fuzz/ScratchDataRoot.h"
#include "tests/support/DataRootOverride.h"
#include "tests/support/SaveFolderScope.h"

namespace Vexa {
namespace {

// VEXA_DATA_ROOT points at a scratch copy of the data for the test's lifetime.
class BrokenDataProgram : public ::testing::Test {
protected:
    ~BrokenDataProgram() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Runs the program headless on the scene file `text`; its status, and its stderr in `err`.
    int RunScene(const std::string& text, std::string& err) {
        data_.Write("scenes/fuzz.json", text);
        AppOptions options;
        options.headless = true;
        options.dataDir = dir_;
        options.scene = std::string(fuzz::ScratchDataRoot::kFuzzScene);
        // The console sink stays attached, as in a real run: the error reaches stderr through it.
        testing::internal::CaptureStderr();
        const int status = RunApp(options);
        err = testing::internal::GetCapturedStderr();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        data_.Restore();
        return status;
    }

    fuzz::ScratchDataRoot data_{fuzz::GameDataRoot()};
    engine::test::DataRootOverride dataRoot_{data_.path()};
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("vexa-broken-data-" + std::to_string(::getpid()));

private:
    // The program points the save files at its folder; they go back afterwards.
    test::SaveFolderScope saveFolder_;
};

TEST_F(BrokenDataProgram, EndsWithOneLineNamingTheFileAndPlace) {
    const std::string longName(300, 'x');
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += R"({"children": [)";
    for (int i = 0; i < 100000; ++i)
        deep += "]}";
    const struct {
        const char* what;
        std::string scene;
        std::string expected;
    } cases[] = {
        {"number beyond a double", R"({"objects": [{"transform": {"position": [1e400, 0]}}]})",
         "[error] scenes/fuzz.json: /objects/0/transform/position/0: number overflow parsing "
         "'1e400'"},
        {"template name longer than a file name",
         R"({"objects": [{"template": ")" + longName + R"("}]})",
         "[error] scenes/fuzz.json: /objects/0/template: no template '" + longName + "'"},
        {"nesting without end", R"({"objects": [)" + deep + "]}",
         "[error] scenes/fuzz.json: /objects/0/children/0/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_EQ(RunScene(c.scene, err), 1);
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
}

} // namespace
} // namespace Vexa
