/*
 * Decides on a path and nothing more. The folder it names is neither created nor checked here. The
 * one file read is cloud.json, and a setting that cannot be used costs a warning and the default,
 * not the run.
 */
#include "app/CloudFolder.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

namespace Vexa {

namespace {
constexpr std::size_t kMaxSettingBytes = 64 * 1024;
}

std::filesystem::path CloudFolder(const std::optional<std::filesystem::path>& option,
                                  const std::filesystem::path& dataFolder) {
    if (option)
        return *option;
    const std::filesystem::path fallback = dataFolder / "cloud";
    const std::filesystem::path setting = dataFolder / "cloud.json";
    const engine::FileText file = engine::ReadRegularFile(setting, kMaxSettingBytes);
    if (file.problem == engine::FileReadProblem::missing)
        return fallback;
    // Parsing runs with exceptions off, so broken JSON gives a discarded value that is no object,
    // and the check below meets it together with unreadable files and empty names.
    const nlohmann::json json =
        file.text ? nlohmann::json::parse(*file.text, nullptr, false) : nlohmann::json();
    const auto folder = json.is_object() ? json.find("folder") : json.end();
    if (!file.text || !json.is_object() || folder == json.end() || !folder->is_string() ||
        folder->get<std::string>().empty()) {
        engine::Log::Warning("{0}: /folder: expected a folder name; using {1}", setting.string(),
                             fallback.string());
        return fallback;
    }
    const std::filesystem::path chosen = folder->get<std::string>();
    return chosen.is_absolute() ? chosen : dataFolder / chosen;
}

} // namespace Vexa
