// The game manager's fighter, item, price and text look-ups.

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/core/GameManager.h"
#include "game/loadout/Loadout.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/Prices.h"

namespace Vexa {

// ---- Items -------------------------------------------------------------------------------------

int GameManager::GetItemTier(std::string_view itemID) const {
    // An unknown id gives 0, which a caller cannot tell from an item whose tier really is 0.
    const PlayerItem* item = itemDatabase_.GetItemByID(itemID, true);
    return item ? item->tier : 0;
}

const PlayerItem* GameManager::GetDefaultIconItem(ELoadoutType type) const {
    return itemDatabase_.items().GetDefaultIconItem(type);
}

// A design is first resolved to its variant for the given fighter; any other item is instantiated
// as it is. The result is null when there is no variant or no prefab.
engine::GameObject* GameManager::InstanstiateItem(std::string_view fighter,
                                                  const PlayerItem* item) {
    const bool isDesign = itemDatabase_.IsTemplate(item);
    const PlayerItem* chosen = isDesign ? itemDatabase_.GetSubItem(fighter, item->id) : item;
    if (chosen == nullptr)
        return nullptr;
    const engine::GameObject* prefab = chosen->prefab.get();
    if (prefab == nullptr)
        return nullptr;
    engine::GameObject* instance = world().Instantiate(*prefab);
    if (isDesign && instance != nullptr) {
        // The save data and the hangar know the design, not the variant.
        std::vector<Loadout*> loadouts;
        instance->GetComponentsInChildren(loadouts, true);
        // A variant made from design D ends up with itemID D and an empty parentID on each loadout
        // found in it. Items that are not designs keep what their prefab holds.
        for (Loadout* loadout : loadouts) {
            loadout->itemID = item->id;
            loadout->parentID.clear();
        }
    }
    return instance;
}

// Without save data the price is 0, so 0 alone does not prove that an upgrade is free.
std::uint32_t GameManager::GetLoadoutUpgradePrice(std::string_view itemID) {
    return gameData ? gameData->GetLoadoutUpgradePrice(itemID) : 0;
}

int GameManager::GetPropertyUpgradePrice(std::string_view itemID) const {
    return gameData ? gameData->GetPropertyUpgradePrice(itemID) : 0;
}

// An empty string covers a missing price table, a missing row and an empty level0 text alike.
std::string GameManager::GetLoadoutSpawnLevels(std::string_view itemID) const {
    const LoadoutPriceItem* row = prices ? prices->FindLoadoutPrice(itemID) : nullptr;
    return row ? row->level0 : std::string();
}

// Joins two sources: the row of texts comes from the price data by item, the level that picks one
// from the save data by item, fighter and slot. The result is empty if either source is missing.
std::string GameManager::GetLoadoutUpgradeDescription(std::string_view itemID,
                                                      std::string_view fighter,
                                                      ELoadoutSlot slot) const {
    const UpgradeDescription* row = prices ? prices->FindLoadoutUpgrade(itemID) : nullptr;
    if (row == nullptr || !gameData)
        return {};
    const std::string* text = row->LevelText(gameData->GetItemEquipLevel(itemID, fighter, slot));
    return text ? *text : std::string();
}

// Null entries are skipped, and on duplicate ids the first one wins.
const PrincipleBuff* GameManager::GetPrincipleBuff(std::string_view id) const {
    for (const auto& upgrade : principleBuffs)
        if (upgrade && upgrade->id == id)
            return upgrade.get();
    return nullptr;
}

// ---- Fighters ----------------------------------------------------------------------------------

std::string GameManager::CurrentFighterID() const {
    return gameData ? gameData->selectedFighter.value_or("") : std::string();
}

// Finds unpublished fighters too, unlike the look-up by index with skipUnpublished set.
const FighterDescription* GameManager::GetFighterDesc(std::string_view id) const {
    for (const auto& desc : fighters)
        if (desc && desc->id == id)
            return desc.get();
    return nullptr;
}

// The index counts accepted entries, not list positions. With A, unpublished B and C, index 1
// gives C when skipUnpublished is true and B when it is false.
const FighterDescription* GameManager::GetFighterDesc(int idx, bool skipUnpublished) const {
    if (idx < 0)
        return nullptr;
    for (const auto& desc : fighters) {
        if (!desc || (skipUnpublished && !desc->published))
            continue;
        // Counts down once per accepted entry; the entry that meets 0 is the answer. Running out
        // of entries gives null.
        if (idx-- == 0)
            return desc.get();
    }
    return nullptr;
}

// This is the upper bound for GetFighterDesc by index only with skipUnpublished set; otherwise
// unpublished fighters take up indexes as well.
int GameManager::FightersCount() const {
    return static_cast<int>(std::count_if(fighters.begin(), fighters.end(), [](const auto& desc) {
        return desc && desc->published;
    }));
}

} // namespace Vexa
