// Every input kept in fuzz/corpus/<target>/ (seeds, and every input that ever found a fault)
// runs through its target's body as the fuzz programs run it, so a fault once found stays fixed.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/QuietLog.h"

namespace Vexa::fuzz {

// Test names show the target's name, not its bytes.
void PrintTo(const FuzzTargetInfo& info, std::ostream* out) {
    *out << info.name;
}

namespace {

std::vector<std::filesystem::path> CorpusOf(std::string_view target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(VEXA_FUZZ_CORPUS_DIR) / target;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class CorpusReplay : public ::testing::TestWithParam<FuzzTargetInfo> {};

TEST_P(CorpusReplay, EveryInputIsHandled) {
    const FuzzTargetInfo& info = GetParam();
    const std::vector<std::filesystem::path> corpus = CorpusOf(info.name);
    ASSERT_FALSE(corpus.empty()) << "fuzz/corpus/" << info.name << " has no inputs";
    const QuietLog quiet;
    const std::unique_ptr<FuzzTarget> target = info.make();
    for (const std::filesystem::path& file : corpus) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<std::string> bytes = engine::ReadFileText(file);
        ASSERT_TRUE(bytes.has_value());
        try {
            target->Run({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
        } catch (const std::exception& e) {
            ADD_FAILURE() << file.filename().string() << ": " << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay,
                         ::testing::ValuesIn(AllFuzzTargets().begin(), AllFuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTargetInfo>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Vexa::fuzz
