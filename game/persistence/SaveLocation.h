#pragma once

#include <filesystem>
#include <optional>

namespace Vexa {

// Where the save file and the settings file live: the application's persistent folder.
// The program sets the folder once at start-up (the command line may choose it); until then, or
// after SetFolder(nullopt), it is engine::PersistentFolder::DefaultPath(), resolved on each use.
class SaveLocation {
public:
    static void SetFolder(std::optional<std::filesystem::path> folder);
    // The folder set with SetFolder, if any.
    static const std::optional<std::filesystem::path>& chosenFolder();
    static std::filesystem::path folder();
    // The folder joined with "Game.dat".
    static std::filesystem::path DataFilePath();
    // The folder joined with "Game.cfg".
    static std::filesystem::path ConfigFilePath();
};

} // namespace Vexa
