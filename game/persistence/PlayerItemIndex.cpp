/*
 * Builds hash tables of pointers into the caller's item list in two passes, then answers each
 * question from one of them. The first pass fills the tables keyed by id, prefab, parent and type
 * and opens a list for each fighter with usable items of its own; the second pass fills those
 * lists. The first match wins because try_emplace and the null test on icons leave an earlier
 * entry in place. Pointers and spans handed out hold only until the next Build or until the item
 * list's storage changes.
 */
#include "game/persistence/PlayerItemIndex.h"

#include "engine/log/Log.h"
#include "game/persistence/ItemDatabase.h"

namespace Vexa {

namespace {

constexpr std::string_view kSharedFighter = "all";

// Data may give a type as any number; only the declared ones have lists.
bool HasTypeList(ELoadoutType type, std::size_t count) {
    // The arrays are indexed with no further check, so the highest value that may pass is count -
    // 1; a negative one such as -1 is refused too.
    const auto index = static_cast<std::size_t>(type);
    return static_cast<int>(type) >= 0 && index < count;
}

} // namespace

void PlayerItemIndex::Add(FighterItems& lists, const PlayerItem& item) {
    lists.all.push_back(&item);
    if (HasTypeList(item.type, kTypeCount))
        lists.byType[static_cast<std::size_t>(item.type)].push_back(&item);
}

void PlayerItemIndex::Build(std::span<const PlayerItem> items) {
    // Refresh needs this flag besides the span: an empty list can have the same null buffer and
    // zero length as an index that was never built.
    built_ = true;
    items_ = items;
    byID_.clear();
    byPrefab_.clear();
    parentIDs_.clear();
    variants_.clear();
    fighterItems_.clear();
    sharedItems_ = {};
    byType_ = {};
    defaultIcons_ = {};

    for (const PlayerItem& item : items) {
        byID_.try_emplace(item.id, &item);
        if (const engine::GameObject* prefab = item.prefab.get())
            byPrefab_.try_emplace(PrefabKey(prefab->instanceId()), &item);
        // An empty parentID means "no design", so an item without an id is never one.
        if (!item.parentID.empty()) {
            // Recorded before the "empty" test below, so a design whose only variants are "empty"
            // items still counts as a template although GetSubItem finds nothing for it.
            parentIDs_.insert(item.parentID);
            if (item.id.find("empty") == std::string::npos)
                variants_[item.parentID].try_emplace(item.fighterID, &item);
        }
        if (HasTypeList(item.type, kTypeCount)) {
            const auto type = static_cast<std::size_t>(item.type);
            byType_[type].push_back(&item);
            if (item.isIconForDefault && defaultIcons_[type] == nullptr)
                defaultIcons_[type] = &item;
        }
        // Only opens the list. A fighter that has nothing but variants gets none and falls back to
        // the shared items in ItemsOf.
        if (item.fighterID != kSharedFighter && item.parentID.empty())
            fighterItems_.try_emplace(item.fighterID);
    }
    // A second pass, so every fighter's list interleaves its own and the shared items in list
    // order.
    for (const PlayerItem& item : items) {
        // In a single pass, a shared item listed before a fighter's first own item would find no
        // list to join and be lost for that fighter. Shared items are taken whether or not they
        // have a parent.
        if (item.fighterID == kSharedFighter) {
            Add(sharedItems_, item);
            for (auto& [fighter, lists] : fighterItems_)
                Add(lists, item);
        } else if (item.parentID.empty()) {
            // The iterator is used without a test because the first pass opened a list under the
            // same condition.
            Add(fighterItems_.find(item.fighterID)->second, item);
        }
    }
}

const PlayerItem* PlayerItemIndex::GetItemByID(std::string_view id, bool mayFail) const {
    if (const auto it = byID_.find(id); it != byID_.end())
        return it->second;
    if (!mayFail)
        engine::Log::Error("{0} not found.", id);
    return nullptr;
}

const PlayerItem* PlayerItemIndex::GetItemByPrefab(const engine::GameObject* prefab) const {
    if (prefab == nullptr)
        return nullptr;
    const auto it = byPrefab_.find(PrefabKey(prefab->instanceId()));
    return it != byPrefab_.end() ? it->second : nullptr;
}

bool PlayerItemIndex::IsTemplate(const PlayerItem* item) const {
    return item != nullptr && parentIDs_.contains(item->id);
}

const PlayerItem* PlayerItemIndex::GetSubItem(std::string_view fighterID,
                                              std::string_view parentID) const {
    const auto design = variants_.find(parentID);
    if (design == variants_.end())
        return nullptr;
    const auto variant = design->second.find(fighterID);
    return variant != design->second.end() ? variant->second : nullptr;
}

// The fallback gives the same answer a full list would: a fighter without usable items of its own
// can use just the shared ones, so unknown ids need no entry.
const PlayerItemIndex::FighterItems& PlayerItemIndex::ItemsOf(std::string_view fighterID) const {
    const auto it = fighterItems_.find(fighterID);
    return it != fighterItems_.end() ? it->second : sharedItems_;
}

PlayerItemIndex::ItemList PlayerItemIndex::GetFightersItem(std::string_view fighterID) const {
    return ItemsOf(fighterID).all;
}

PlayerItemIndex::ItemList PlayerItemIndex::GetFightersItem(std::string_view fighterID,
                                                           ELoadoutType type) const {
    if (!HasTypeList(type, kTypeCount))
        return {};
    return ItemsOf(fighterID).byType[static_cast<std::size_t>(type)];
}

PlayerItemIndex::ItemList PlayerItemIndex::GetItemsOfType(ELoadoutType type) const {
    if (!HasTypeList(type, kTypeCount))
        return {};
    return byType_[static_cast<std::size_t>(type)];
}

const PlayerItem* PlayerItemIndex::GetDefaultIconItem(ELoadoutType type) const {
    return HasTypeList(type, kTypeCount) ? defaultIcons_[static_cast<std::size_t>(type)] : nullptr;
}

} // namespace Vexa
