#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/lua/LuaHost.h"

namespace engine {

// The Lua sources shipped with the program, read from one folder (the game's data/lua/). Names
// are relative paths with '/' separators ("startup.lua", "lib/curves.lua"); absolute paths,
// backslashes, empty segments, "." and ".." are refused, so no name reaches outside the folder.
class LuaPackagedSources {
public:
    explicit LuaPackagedSources(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    static bool IsSafeName(std::string_view file);
    std::optional<std::string> Read(std::string_view file, std::string* error = nullptr) const;
    // A loader for LuaHost::SetSourceLoader that reads from this folder.
    LuaSourceLoader AsLoader() const;

private:
    std::filesystem::path folder_;
};

} // namespace engine
