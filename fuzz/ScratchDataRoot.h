#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vexa::fuzz {

// A private copy of the game's data folder for the data loader target: the JSON folders
// (project, scenes, templates, assets) are copied so inputs can replace files in them, the other
// folders are linked. The scene registry gains "Fuzz" for kDefaultDataFile. Removed with the
// object.
class ScratchDataRoot {
public:
    static constexpr std::string_view kFuzzScene = "Fuzz";

    // `source` is the game's data folder.
    explicit ScratchDataRoot(const std::filesystem::path& source);
    ~ScratchDataRoot();
    ScratchDataRoot(const ScratchDataRoot&) = delete;
    ScratchDataRoot& operator=(const ScratchDataRoot&) = delete;

    const std::filesystem::path& path() const { return root_; }

    // Replaces or adds `file` (relative to the root) until Restore(); false, writing nothing,
    // when it cannot be written (a folder of that name is in the way).
    bool Write(const std::string& file, std::string_view text);
    // Puts back every file Write() replaced and removes those it added.
    void Restore();

private:
    std::filesystem::path root_;
    // File → its text before the first Write(), nullopt when it did not exist.
    std::map<std::string, std::optional<std::string>> originals_;
};

// The game's data folder: VEXA_DATA_ROOT, else the source tree's data/.
std::filesystem::path GameDataRoot();

} // namespace Vexa::fuzz
