#pragma once

#include <filesystem>
#include <optional>

namespace Vexa {

// The cloud folder a run uses: `--cloud-dir` when given; else the "folder" of "cloud.json" in
// the data folder (a relative path counts from the data folder); else "cloud/" in the data
// folder. A "cloud.json" that does not read is logged and the default used.
std::filesystem::path CloudFolder(const std::optional<std::filesystem::path>& option,
                                  const std::filesystem::path& dataFolder);

} // namespace Vexa
