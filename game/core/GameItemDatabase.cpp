/*
 * Answers each query from the game manager's current data and keeps nothing but a reference to the
 * manager, which must outlive it. Missing data comes back as an empty span, an empty optional or
 * null, so a caller can tell an unknown id from a real value of 0.
 */
#include "game/core/GameItemDatabase.h"

#include "game/core/GameManager.h"
#include "game/loadout/SocketContainer.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/FighterPropertyDef.h"
#include "game/persistence/PlayerItemsDB.h"
#include "game/persistence/Prices.h"

namespace Vexa {

std::span<const PlayerItem> GameItemDatabase::GetPlayerItems() const {
    const PlayerItemsDB* items = manager_.playerItems.get();
    // The span points into the item list itself, so it must not be kept across a change to that
    // list.
    return items ? std::span<const PlayerItem>(items->playerItems) : std::span<const PlayerItem>();
}

std::vector<std::string> GameItemDatabase::GetFighterIDs() const {
    std::vector<std::string> ids;
    // Empty references are left out, so an index into the result need not match one into the
    // fighters list.
    for (const auto& desc : manager_.GetFighters())
        if (desc)
            ids.push_back(desc->id);
    return ids;
}

std::optional<int> GameItemDatabase::GetFighterInitialLDP(std::string_view fighterID) const {
    if (const FighterDescription* desc = manager_.GetFighterDesc(fighterID))
        return desc->initialLDP;
    return std::nullopt;
}

std::optional<int> GameItemDatabase::GetPropertyMaxLevel(std::string_view propertyID) const {
    // The first definition with the id wins if there are duplicates.
    for (const auto& def : manager_.playerPropertySets)
        if (def && def->id == propertyID)
            return def->maxLevel;
    return std::nullopt;
}

std::optional<glm::vec2> GameItemDatabase::GetSocketPosition(std::string_view itemID,
                                                             std::string_view socketID) const {
    const PlayerItem* item = GetItemByID(itemID);
    // Read from the item's template, so no copy of the item has to exist in the scene.
    const Socket* socket =
        item ? SocketContainer::GetSocket(item->prefab.get(), socketID) : nullptr;
    if (!socket)
        return std::nullopt;
    return glm::vec2(socket->position);
}

const Prices* GameItemDatabase::GetPrices() const {
    return manager_.prices.get();
}

std::span<const PlayerItem* const> GameItemDatabase::GetPickedItems() const {
    // A view of the level's list, not a copy; a later pickup may invalidate it.
    return manager_.levelResult.pickedItems;
}

} // namespace Vexa
