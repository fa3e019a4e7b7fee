#pragma once

#include <filesystem>

namespace Vexa {

// Where the save file and the settings file live: the application's persistent folder.
// The program sets the folder once at start-up (the command line may choose it); until then it
// is engine::PersistentFolder::DefaultPath().
class SaveLocation {
public:
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();
    // The folder joined with "Game.dat".
    static std::filesystem::path DataFilePath();
    // The folder joined with "Game.cfg".
    static std::filesystem::path ConfigFilePath();
};

} // namespace Vexa
