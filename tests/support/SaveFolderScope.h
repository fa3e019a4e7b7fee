#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/FileSystem.h"
#include "game/persistence/SaveLocation.h"

namespace Vexa::test {

// Points the save and settings files at a test's own folder while it lives, then back to what was
// set before. Declare it before the TestWorld whose folder it uses: objects that save as they go
// away (the game manager does) still find that folder while the world is destroyed.
class SaveFolderScope {
public:
    SaveFolderScope();
    explicit SaveFolderScope(std::filesystem::path folder);
    ~SaveFolderScope();
    SaveFolderScope(const SaveFolderScope&) = delete;
    SaveFolderScope& operator=(const SaveFolderScope&) = delete;

    void Use(std::filesystem::path folder);

private:
    std::optional<std::filesystem::path> previous_;
};

// The save file at the current save location: whether it is there, its text ("" when it is
// not), and taking it away.
inline bool SaveFileExists() {
    return std::filesystem::exists(SaveLocation::DataFilePath());
}
inline std::string SaveFileText() {
    return engine::ReadFileText(SaveLocation::DataFilePath()).value_or("");
}
inline void RemoveSaveFile() {
    std::filesystem::remove(SaveLocation::DataFilePath());
}

} // namespace Vexa::test
