#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/loadout/LoadoutSlot.h"
#include "game/persistence/PlayerItemIndex.h"

namespace Vexa {

class Prices;

// One thing the player can own: a fighter or a loadout. A shared design (a template item) is an
// item that other items name as their `parentID`; each of those is its variant for one fighter.
struct PlayerItem {
    ENGINE_RECORD(PlayerItem)
public:
    // The object built for the item (a fighter or a loadout).
    engine::Ref<engine::GameObject> prefab;
    ELoadoutType type = ELoadoutType::undefined;
    // The fighter the item is made for; "all" for a shared design.
    std::string fighterID;
    std::string id;
    int tier = 0;
    int rarity = 0;
    // For a per-fighter variant: the id of its shared design; empty otherwise.
    std::string parentID;
    bool isIconForDefault = false;
    int unlockPrice1 = 0;
    int unlockPrice2 = 0;
    // Unlocking equips it on fighters that have no item of its kind yet.
    bool autoEquipOnUnlock = false;
};

// The static item and fighter data that the save record's rules consult: the items, the
// fighters in the game's order, the fighter property definitions, the price tables, the
// sockets of the fighter templates and the loadouts picked up in the level being played.
// Item look-ups go through an index over GetPlayerItems() (see PlayerItemIndex); they take the
// items in database order and the first match wins.
class ItemDatabase {
public:
    virtual ~ItemDatabase() = default;

    virtual std::span<const PlayerItem> GetPlayerItems() const = 0;
    // Ids of the fighter descriptions, in the game's order.
    virtual std::vector<std::string> GetFighterIDs() const = 0;
    // The LDP a fighter brings of its own; nullopt without a description for it.
    virtual std::optional<int> GetFighterInitialLDP(std::string_view fighterID) const = 0;
    // The highest level of a fighter property ("hp", "atk", …); nullopt without a definition.
    virtual std::optional<int> GetPropertyMaxLevel(std::string_view propertyID) const = 0;
    // (x, y) of the socket named `socketID` on the template of item `itemID`; nullopt when the
    // template has no such socket.
    virtual std::optional<glm::vec2> GetSocketPosition(std::string_view itemID,
                                                       std::string_view socketID) const = 0;
    // The price and text tables; null without them, and every price is then 0.
    virtual const Prices* GetPrices() const { return nullptr; }
    // The loadouts picked up in the level being played, in pick order.
    virtual std::span<const PlayerItem* const> GetPickedItems() const { return {}; }

    // The index over GetPlayerItems(), rebuilt when that is another list.
    const PlayerItemIndex& items() const;

    // The first item with that id, or null; logs "{0} not found." when `mayFail` is false.
    const PlayerItem* GetItemByID(std::string_view id, bool mayFail = true) const {
        return items().GetItemByID(id, mayFail);
    }
    const PlayerItem* GetItemByPrefab(const engine::GameObject* prefab) const {
        return items().GetItemByPrefab(prefab);
    }
    // Whether some item names `item` as its parent; false for no item.
    bool IsTemplate(const PlayerItem* item) const { return items().IsTemplate(item); }
    // The first variant of `parentID` made for `fighterID` whose id does not contain "empty".
    const PlayerItem* GetSubItem(std::string_view fighterID, std::string_view parentID) const {
        return items().GetSubItem(fighterID, parentID);
    }
    // The items a fighter can use, in database order: its own items that are no variant, and
    // the shared designs.
    PlayerItemIndex::ItemList GetFightersItem(std::string_view fighterID) const {
        return items().GetFightersItem(fighterID);
    }
    PlayerItemIndex::ItemList GetFightersItem(std::string_view fighterID, ELoadoutType type) const {
        return items().GetFightersItem(fighterID, type);
    }

private:
    mutable PlayerItemIndex index_;
};

// An item database held in memory, filled by code: what tests and tools use.
class MemoryItemDatabase final : public ItemDatabase {
public:
    void AddItem(PlayerItem item) { items_.push_back(std::move(item)); }
    void AddFighter(std::string fighterID, int initialLDP);
    void AddPropertyDef(std::string propertyID, int maxLevel);
    void SetSocketPosition(std::string itemID, std::string socketID, glm::vec2 position);
    // Not owned.
    void SetPrices(const Prices* prices) { prices_ = prices; }
    void SetPickedItems(std::vector<const PlayerItem*> items) { pickedItems_ = std::move(items); }

    std::span<const PlayerItem> GetPlayerItems() const override { return items_; }
    std::vector<std::string> GetFighterIDs() const override;
    std::optional<int> GetFighterInitialLDP(std::string_view fighterID) const override;
    std::optional<int> GetPropertyMaxLevel(std::string_view propertyID) const override;
    std::optional<glm::vec2> GetSocketPosition(std::string_view itemID,
                                               std::string_view socketID) const override;
    const Prices* GetPrices() const override { return prices_; }
    std::span<const PlayerItem* const> GetPickedItems() const override { return pickedItems_; }

private:
    struct Fighter {
        std::string id;
        int initialLDP = 0;
    };
    struct PropertyDef {
        std::string id;
        int maxLevel = 0;
    };
    struct Socket {
        std::string itemID;
        std::string name;
        glm::vec2 position{0.0f};
    };

    std::vector<PlayerItem> items_;
    std::vector<Fighter> fighters_;
    std::vector<PropertyDef> propertyDefs_;
    std::vector<Socket> sockets_;
    const Prices* prices_ = nullptr;
    std::vector<const PlayerItem*> pickedItems_;
};

} // namespace Vexa
