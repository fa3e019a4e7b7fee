/*
 * Serves Lua source text from files under one folder. Read checks the name with IsSafeName before
 * joining it to the folder, and AsLoader wraps Read as the callback that a LuaHost takes.
 */
#include "engine/lua/LuaPackagedSources.h"

#include <algorithm>

#include "engine/core/FileSystem.h"

namespace engine {

bool LuaPackagedSources::IsSafeName(std::string_view file) {
    if (file.empty() || file.front() == '/')
        return false;
    std::size_t start = 0;
    // The <= lets a trailing slash yield one last empty segment: for "lib/" start reaches 4, the
    // size, and the name is refused.
    while (start <= file.size()) {
        const std::size_t slash = std::min(file.find('/', start), file.size());
        const std::string_view segment = file.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        for (const char c : segment)
            if (c == '\\' || c == '\0' || c == ':')
                return false;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> LuaPackagedSources::Read(std::string_view file,
                                                    std::string* error) const {
    if (!IsSafeName(file)) {
        if (error)
            *error = "not a packaged source name";
        return std::nullopt;
    }
    const std::filesystem::path path = folder_ / std::filesystem::path(file);
    // With an error code the check does not throw; a failed lookup counts as no such file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error)
            *error = "no such file in " + folder_.string();
        return std::nullopt;
    }
    return ReadFileText(path, error);
}

LuaSourceLoader LuaPackagedSources::AsLoader() const {
    // Captures a copy, so the loader may outlive this object.
    return [sources = *this](std::string_view file, std::string* error) {
        return sources.Read(file, error);
    };
}

} // namespace engine
