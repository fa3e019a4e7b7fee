/*
 * Sets lasting player flags, saving each change at once, and resets the super card timer. The
 * timer reset does not save; Load calls it when superCardInitialized is not set.
 */
#include "game/persistence/GameDataModel.h"

#include "engine/log/Log.h"
#include "game/persistence/GameDataModelHelpers.h"

namespace Vexa {

using detail::Contains;
using detail::Ensure;
using engine::Log;

// ---- Flags -----------------------------------------------------------------------------------

void GameDataModel::SetTutorialShown(std::string_view name) {
    // A name already listed returns early, which keeps the list free of duplicates and spares a
    // write to disk.
    if (Contains(tutorialShown, name))
        return;
    Ensure(tutorialShown).emplace_back(name);
    Save();
}

bool GameDataModel::IsTutorialShown(std::string_view name) const {
    return Contains(tutorialShown, name);
}

void GameDataModel::SetIntroFinished() {
    introFinished = true;
    Save();
}

void GameDataModel::SetAdFree() {
    adFree = true;
    Save();
}

void GameDataModel::SetDoubleCoins() {
    doubleCoins = true;
    Save();
}

// ---- Super card ------------------------------------------------------------------------------

void GameDataModel::InitSuperCardTimer() {
    Log::Info("init superdcard timer");
    // Once this is set, Load leaves the timer alone, so the start time below is not moved at every
    // start.
    superCardInitialized = true;
    hasUnpackagedSuperCard = false;
    currentSuperCardUnpackageTime = Now();
    currentSuperCardTimeSpan = engine::TimeSpan::Zero;
}

} // namespace Vexa
