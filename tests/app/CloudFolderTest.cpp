// Which cloud folder a run uses.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CloudFolder.h"
#include "tests/support/TempDataRoot.h"

namespace Vexa::test {
namespace {

namespace fs = std::filesystem;

// Walks down the order of precedence: the option, then the folder in cloud.json, then "cloud" in
// the data folder. A setting of the wrong type or one that is not JSON must end at the same
// default as a missing one.
TEST(CloudFolderChoice, TheOptionThenTheSettingThenTheDataFolder) {
    struct Case {
        const char* what;
        std::optional<fs::path> option;
        const char* setting;  // null: no cloud.json
        std::string expected; // relative to the data folder unless absolute
    };
    const std::vector<Case> cases = {
        {"the option wins", fs::path("/shared/cloud"), R"({"folder": "/elsewhere"})",
         "/shared/cloud"},
        {"no setting", std::nullopt, nullptr, "cloud"},
        {"an absolute setting", std::nullopt, R"({"folder": "/mnt/drive/vexa"})",
         "/mnt/drive/vexa"},
        {"a relative setting counts from the data folder", std::nullopt,
         R"({"folder": "sync/vexa"})", "sync/vexa"},
        {"a setting that does not read", std::nullopt, R"({"folder": 3})", "cloud"},
        {"a setting that is not JSON", std::nullopt, "folder=/x", "cloud"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that no cloud.json is left over from the one before.
        engine::test::TempDataRoot data;
        if (c.setting)
            data.Write("cloud.json", c.setting);
        // The temporary folder's path is known only at run time, so relative expectations are
        // joined to it here.
        const fs::path expected =
            fs::path(c.expected).is_absolute() ? fs::path(c.expected) : data.path() / c.expected;
        EXPECT_EQ(CloudFolder(c.option, data.path()), expected);
    }
}

} // namespace
} // namespace Vexa::test
