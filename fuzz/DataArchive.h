#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vexa::fuzz {

// The input of the data loader target: one or more data files in one text. A line
// "=== <file>" starts each file ("=== templates/enemies/drone.json"); text before the first
// such line (all of it, usually) is the scene file kDefaultDataFile. Files may only be project
// files, scenes, templates and assets below the data root: a section naming anything else is
// dropped, so no input writes outside the scratch folder.
struct DataFile {
    std::string path;
    std::string_view text;
};

inline constexpr std::string_view kDefaultDataFile = "scenes/fuzz.json";
inline constexpr std::string_view kDataFileMarker = "=== ";

std::vector<DataFile> SplitDataArchive(std::string_view input);
bool IsArchiveDataFile(std::string_view path);

} // namespace Vexa::fuzz
