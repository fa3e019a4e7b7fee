#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/loadout/LoadoutSlot.h"

namespace Vexa {

struct PlayerItem;

// Look-up tables over a list of items, so the hangar's per-frame questions cost a hash look-up
// instead of a walk over the whole database. Every answer is the one a walk in list order
// would give: the first match wins, lists keep list order.
//
// The index points into the list it was built over and does not own it. `Refresh` rebuilds it
// when it is handed another list (another buffer or another length); a list edited in place
// after the first look-up must be re-indexed with `Build`.
class PlayerItemIndex {
public:
    using ItemList = std::span<const PlayerItem* const>;

    void Build(std::span<const PlayerItem> items);
    // Builds unless the index was built over exactly this list.
    void Refresh(std::span<const PlayerItem> items) {
        if (!built_ || items.data() != items_.data() || items.size() != items_.size())
            Build(items);
    }

    // The first item with that id, or null; logs "{0} not found." when `mayFail` is false.
    const PlayerItem* GetItemByID(std::string_view id, bool mayFail = true) const;
    // The first item whose template is `prefab`, or null.
    const PlayerItem* GetItemByPrefab(const engine::GameObject* prefab) const;
    // Whether some item names `item` as its parent (a shared design); false for no item.
    bool IsTemplate(const PlayerItem* item) const;
    // The first variant of `parentID` made for `fighterID` whose id does not contain "empty".
    const PlayerItem* GetSubItem(std::string_view fighterID, std::string_view parentID) const;
    // The items a fighter can use, in list order: its own items that are no variant, and every
    // item made for "all".
    ItemList GetFightersItem(std::string_view fighterID) const;
    // The same, of one type.
    ItemList GetFightersItem(std::string_view fighterID, ELoadoutType type) const;
    // Every item of the type, in list order.
    ItemList GetItemsOfType(ELoadoutType type) const;
    // The first item of the type marked as the icon of an empty slot, or null.
    const PlayerItem* GetDefaultIconItem(ELoadoutType type) const;

private:
    static constexpr std::size_t kTypeCount = static_cast<std::size_t>(ELoadoutType::undefined) + 1;
    using TypeLists = std::array<std::vector<const PlayerItem*>, kTypeCount>;

    // Heterogeneous look-up: string_view keys find std::string entries without a copy.
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    template <class V>
    using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

    struct FighterItems {
        std::vector<const PlayerItem*> all;
        TypeLists byType;
    };

    static std::uint64_t PrefabKey(engine::ObjectId id) {
        return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
    }
    static void Add(FighterItems& lists, const PlayerItem& item);
    const FighterItems& ItemsOf(std::string_view fighterID) const;

    bool built_ = false;
    std::span<const PlayerItem> items_;
    StringMap<const PlayerItem*> byID_;
    std::unordered_map<std::uint64_t, const PlayerItem*> byPrefab_;
    std::unordered_set<std::string, StringHash, std::equal_to<>> parentIDs_;
    // parentID → fighterID → variant.
    StringMap<StringMap<const PlayerItem*>> variants_;
    // By the fighter ids the items name; other fighters get the shared items only.
    StringMap<FighterItems> fighterItems_;
    FighterItems sharedItems_;
    TypeLists byType_;
    std::array<const PlayerItem*, kTypeCount> defaultIcons_{};
};

} // namespace Vexa
