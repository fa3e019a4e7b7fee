/*
 * Remembers the chosen save folder on construction and sets it again on destruction, however often
 * Use was called between.
 */
#include "tests/support/SaveFolderScope.h"

#include "game/persistence/SaveLocation.h"

namespace Vexa::test {

SaveFolderScope::SaveFolderScope() : previous_(SaveLocation::chosenFolder()) {}

// Delegating first records the old folder before Use replaces it.
SaveFolderScope::SaveFolderScope(std::filesystem::path folder) : SaveFolderScope() {
    Use(std::move(folder));
}

SaveFolderScope::~SaveFolderScope() {
    SaveLocation::SetFolder(previous_);
}

void SaveFolderScope::Use(std::filesystem::path folder) {
    SaveLocation::SetFolder(std::move(folder));
}

} // namespace Vexa::test
