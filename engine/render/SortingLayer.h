#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers of the project, in draw order; a layer's id is its index. The
// table is process-wide (it is project data) and starts with the game's layers: "Default",
// "Background", "Enemies", "Player", "Bullets", "Effects", "UI".
class SortingLayer {
public:
    static const std::vector<std::string>& names();
    static void SetNames(std::vector<std::string> names);
    // -1 when no layer has that name.
    static int NameToID(std::string_view name);
    // "" for an id out of range.
    static const std::string& IDToName(int id);
    static int count() { return static_cast<int>(names().size()); }
    // Rises whenever the table changes, so renderers re-resolve their cached ids.
    static std::uint32_t version();

    // Reads ["Default", ...] or {"layers": [...]} (the file data/project/sortingLayers.json).
    // A missing file keeps the table; a malformed one is logged and keeps the table. The first
    // layer must be "Default".
    static bool LoadFile(const std::filesystem::path& path);
    static std::vector<std::string> DefaultNames();
};

} // namespace engine
