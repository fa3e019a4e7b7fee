/*
 * Keeps one process-wide folder and joins the file names to it on each call, so a later SetFolder
 * moves both paths.
 */
#include "game/persistence/SaveLocation.h"

#include "engine/core/FileSystem.h"

namespace Vexa {

namespace {
// A function-local static, so the default exists before any first use, even during static
// initialisation.
std::filesystem::path& Folder() {
    static std::filesystem::path folder = engine::PersistentFolder::DefaultPath();
    return folder;
}
} // namespace

void SaveLocation::SetFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

const std::filesystem::path& SaveLocation::folder() {
    return Folder();
}

std::filesystem::path SaveLocation::DataFilePath() {
    return Folder() / "Game.dat";
}

std::filesystem::path SaveLocation::ConfigFilePath() {
    return Folder() / "Game.cfg";
}

} // namespace Vexa
