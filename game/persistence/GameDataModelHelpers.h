#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/loadout/Assembly.h"
#include "game/loadout/LoadoutSlot.h"

// Small pieces the GameDataModel sources share. The record's collections may be absent (a file
// can say null), so reads treat an absent one as empty and writes create it first.

namespace Vexa::detail {

template <class C> C& Ensure(std::optional<C>& collection) {
    if (!collection)
        collection.emplace();
    return *collection;
}

inline bool Contains(const std::optional<std::vector<std::string>>& list, std::string_view id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

template <class Map, class Key> auto* FindIn(const std::optional<Map>& map, const Key& key) {
    return map ? map->Find(key) : nullptr;
}

// An assembly entry installing `itemID` at level 0.
inline std::shared_ptr<Assembly::ItemEquipment> NewEquipment(std::string_view itemID,
                                                             ELoadoutSlot slot) {
    auto entry = std::make_shared<Assembly::ItemEquipment>();
    entry->itemID = std::string(itemID);
    entry->slot = slot;
    entry->equipLevel = 0;
    entry->isEmpty = false;
    return entry;
}

} // namespace Vexa::detail
