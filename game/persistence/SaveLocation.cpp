/*
 * Keeps one optional folder for the whole program and derives both file paths from it on each
 * call, so a later SetFolder affects the next path requested.
 */
#include "game/persistence/SaveLocation.h"

#include "engine/core/FileSystem.h"

namespace Vexa {

namespace {
// The function-local static is built on first use, so callers running during static initialisation
// find it ready.
std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}
} // namespace

void SaveLocation::SetFolder(std::optional<std::filesystem::path> folder) {
    Chosen() = std::move(folder);
}

const std::optional<std::filesystem::path>& SaveLocation::chosenFolder() {
    return Chosen();
}

std::filesystem::path SaveLocation::folder() {
    return Chosen() ? *Chosen() : engine::PersistentFolder::DefaultPath();
}

std::filesystem::path SaveLocation::DataFilePath() {
    return folder() / "Game.dat";
}

std::filesystem::path SaveLocation::ConfigFilePath() {
    return folder() / "Game.cfg";
}

} // namespace Vexa
