#pragma once

// The save location of a test: the test's own temporary folder, never the player's.

#include <filesystem>
#include <string>

#include "engine/core/FileSystem.h"
#include "game/persistence/SaveLocation.h"

namespace Vexa::test {

// Puts the save location back as it was when the guard goes. Declared before the test world
// whose folder it points the location at, it outlives that world, so what saves while the world
// is torn down (the game manager writes the save file as it goes) still lands in the test's
// folder.
class SaveFolderGuard {
public:
    SaveFolderGuard() : previous_(SaveLocation::folder()) {}
    ~SaveFolderGuard() { SaveLocation::SetFolder(previous_); }
    SaveFolderGuard(const SaveFolderGuard&) = delete;
    SaveFolderGuard& operator=(const SaveFolderGuard&) = delete;

    // The save location until the guard goes (or the next call).
    void Use(const std::filesystem::path& folder) const { SaveLocation::SetFolder(folder); }

private:
    std::filesystem::path previous_;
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
