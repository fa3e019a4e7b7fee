#pragma once

// Small item records for the tests of the save record's item rules.

#include <memory>
#include <string>
#include <vector>

#include "game/loadout/Assembly.h"
#include "game/persistence/ItemDatabase.h"

namespace Vexa::test {

inline PlayerItem Item(std::string id, ELoadoutType type, std::string fighterID = "all",
                       bool autoEquip = false, std::string parentID = "") {
    PlayerItem item;
    item.id = std::move(id);
    item.type = type;
    item.fighterID = std::move(fighterID);
    item.autoEquipOnUnlock = autoEquip;
    item.parentID = std::move(parentID);
    return item;
}

inline std::shared_ptr<Assembly::ItemEquipment> Entry(std::string itemID, ELoadoutSlot slot,
                                                      bool isEmpty = false) {
    auto entry = std::make_shared<Assembly::ItemEquipment>();
    entry->itemID = std::move(itemID);
    entry->slot = slot;
    entry->isEmpty = isEmpty;
    return entry;
}

inline std::vector<std::string> Ids(const std::vector<const PlayerItem*>& items) {
    std::vector<std::string> ids;
    for (const PlayerItem* item : items)
        ids.push_back(item->id);
    return ids;
}

// The database of a first run: the "taxi" fighter (initial LDP 2) and the four fighter
// properties, each up to level 10.
inline void AddFirstRunItems(MemoryItemDatabase& database) {
    database.AddItem(Item("taxi", ELoadoutType::fighter, "taxi"));
    database.AddFighter("taxi", 2);
    for (const char* id : {"hp", "atk", "satk", "ldp"})
        database.AddPropertyDef(id, 10);
}

} // namespace Vexa::test
