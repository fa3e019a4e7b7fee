// The game manager's Lua globals: fighter properties, difficulty factors, loadout levels.

#include "game/core/GameManager.h"

#include <optional>
#include <vector>

#include "game/core/LevelDesc.h"
#include "game/loadout/Assembly.h"
#include "game/persistence/FighterPropertyDef.h"
#include "game/persistence/GameDataModel.h"
#include "game/script/LuaSync.h"

namespace Vexa {

// ---- Lua globals -------------------------------------------------------------------------------

namespace {

// Inside a level the installed loadouts' current levels; outside one the equip levels of the
// selected fighter's assembly in the save record.
LuaLoadoutLevels CurrentLoadoutLevels(GameManager& manager) {
    // The empty optional, not the manager's isInLevel flag, is what sends the look-up on to the
    // save record.
    if (std::optional<LuaLoadoutLevels> inLevel = LuaSync::InLevelLoadouts(manager.world()))
        return *std::move(inLevel);
    if (!manager.gameData)
        return {};
    // Kept in a local so the assembly stays alive while FromAssembly works on its raw pointer.
    const std::shared_ptr<Assembly> assembly =
        manager.gameData->GetFighterAssembly(manager.CurrentFighterID());
    return LuaSync::FromAssembly(assembly.get());
}

// Having no current level is kept apart from a level whose factors are zero: the callers turn
// nullopt into a null pointer.
std::optional<LuaDifficultyFactors> CurrentDifficultyFactors(const GameManager& manager) {
    const LevelDesc* level = manager.currentLevelDesc.get();
    if (!level)
        return std::nullopt;
    return LuaDifficultyFactors{level->difficultyFactor0, level->difficultyFactor1,
                                level->difficultyFactor2, level->difficultyFactor3,
                                level->difficultyFactor4};
}

} // namespace

// Gathers properties, difficulty, loadout levels and factors for a single push. The factors come
// from currentLevelDesc, so that has to name the new level before OnLevelStart calls this.
void GameManager::SyncLuaVariables() {
    std::vector<LuaPropertyLevel> properties;
    // Without save data each property is still pushed, at level 0, rather than left out.
    for (const auto& def : playerPropertySets)
        if (def)
            properties.push_back({def->id, gameData ? gameData->GetPropertyValue(def->id) : 0});
    const std::optional<LuaDifficultyFactors> factors = CurrentDifficultyFactors(*this);
    // The pointer aims into the local optional and is valid only until this method returns.
    LuaSync::SyncLuaVariables(properties, currentLevelDifficulty, CurrentLoadoutLevels(*this),
                              factors ? &*factors : nullptr);
}

void GameManager::SyncLuaLevelDifficultyFactor() {
    const std::optional<LuaDifficultyFactors> factors = CurrentDifficultyFactors(*this);
    LuaSync::SyncLuaLevelDifficultyFactor(factors ? &*factors : nullptr);
}

// The levels are looked up afresh on each call, so the same call sends installed loadouts inside a
// level and the saved assembly outside one.
void GameManager::SyncLoadoutDataToLua() {
    LuaSync::SyncLoadoutDataToLua(CurrentLoadoutLevels(*this));
}

void GameManager::InvalidatSlotLevels() {
    LuaSync::InvalidatSlotLevels(CurrentLoadoutLevels(*this));
}

} // namespace Vexa
