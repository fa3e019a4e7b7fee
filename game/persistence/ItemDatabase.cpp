/*
 * Registers the fields of an item record by name, keeps the look-up index in step with the item
 * list, and answers fighter, property and socket queries from plain vectors. The add and set calls
 * fill those vectors, and queries scan them from the front, so the earliest match decides. An
 * unknown id gives nullopt, which keeps a missing definition distinct from a real 0.
 */
#include "game/persistence/ItemDatabase.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(PlayerItem, r) {
    r.Field("prefab", &PlayerItem::prefab);
    r.Field("type", &PlayerItem::type);
    r.Field("fighterID", &PlayerItem::fighterID);
    r.Field("id", &PlayerItem::id);
    r.Field("tier", &PlayerItem::tier);
    r.Field("rarity", &PlayerItem::rarity);
    r.Field("parentID", &PlayerItem::parentID);
    r.Field("isIconForDefault", &PlayerItem::isIconForDefault);
    r.Field("unlockPrice1", &PlayerItem::unlockPrice1);
    r.Field("unlockPrice2", &PlayerItem::unlockPrice2);
    r.Field("autoEquipOnUnlock", &PlayerItem::autoEquipOnUnlock);
}

// Refreshes before handing out the index, so the look-ups built on it follow the current list;
// `index_` is mutable to allow this in a const method.
const PlayerItemIndex& ItemDatabase::items() const {
    index_.Refresh(GetPlayerItems());
    return index_;
}

// Duplicates are kept: after ("a", 3) and ("a", 5), the LDP query gives 3 and "a" is listed twice.
void MemoryItemDatabase::AddFighter(std::string fighterID, int initialLDP) {
    fighters_.push_back({std::move(fighterID), initialLDP});
}

void MemoryItemDatabase::AddPropertyDef(std::string propertyID, int maxLevel) {
    propertyDefs_.push_back({std::move(propertyID), maxLevel});
}

void MemoryItemDatabase::SetSocketPosition(std::string itemID, std::string socketID,
                                           glm::vec2 position) {
    for (Socket& socket : sockets_) {
        if (socket.itemID == itemID && socket.name == socketID) {
            socket.position = position;
            return;
        }
    }
    // The strings are moved only here, because the loop above still compares them.
    sockets_.push_back({std::move(itemID), std::move(socketID), position});
}

std::vector<std::string> MemoryItemDatabase::GetFighterIDs() const {
    std::vector<std::string> ids;
    ids.reserve(fighters_.size());
    for (const Fighter& fighter : fighters_)
        ids.push_back(fighter.id);
    return ids;
}

std::optional<int> MemoryItemDatabase::GetFighterInitialLDP(std::string_view fighterID) const {
    for (const Fighter& fighter : fighters_) {
        if (fighter.id == fighterID)
            return fighter.initialLDP;
    }
    return std::nullopt;
}

std::optional<int> MemoryItemDatabase::GetPropertyMaxLevel(std::string_view propertyID) const {
    for (const PropertyDef& def : propertyDefs_) {
        if (def.id == propertyID)
            return def.maxLevel;
    }
    return std::nullopt;
}

// Both ids must match, as several items may use the same socket name.
std::optional<glm::vec2> MemoryItemDatabase::GetSocketPosition(std::string_view itemID,
                                                               std::string_view socketID) const {
    for (const Socket& socket : sockets_) {
        if (socket.itemID == itemID && socket.name == socketID)
            return socket.position;
    }
    return std::nullopt;
}

} // namespace Vexa
