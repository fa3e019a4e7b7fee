#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"
#include "game/persistence/ItemDatabase.h"
#include "game/persistence/PlayerItemIndex.h"

namespace Vexa {

// Everything the player can own, fighters and loadouts, as stored data. The list order is the
// order of every look-up; the first match wins. Look-ups go through an index built on first
// use (see PlayerItemIndex).
class PlayerItemsDB final : public engine::DataAsset {
    ENGINE_OBJECT(PlayerItemsDB)
public:
    // Code that edits the list in place after the first look-up calls Reindex().
    std::vector<PlayerItem> playerItems;

    // The first item with that id, or null; logs "{0} not found." when `mayFail` is false.
    const PlayerItem* GetItemByID(std::string_view id, bool mayFail = true) const {
        return index().GetItemByID(id, mayFail);
    }
    // The first item whose template is `prefab`, or null.
    const PlayerItem* GetItemByPrefab(const engine::GameObject* prefab) const {
        return index().GetItemByPrefab(prefab);
    }
    // Whether some item names `item` as its shared design; false for no item.
    bool IsTemplate(const PlayerItem* item) const { return index().IsTemplate(item); }
    // The first variant of design `parentid` for the fighter whose id does not contain "empty".
    const PlayerItem* GetSubItem(std::string_view fighterID, std::string_view parentid) const {
        return index().GetSubItem(fighterID, parentid);
    }
    // The fighter's own items that are no variant, and the shared designs, in list order.
    PlayerItemIndex::ItemList GetFightersItem(std::string_view fighterID) const {
        return index().GetFightersItem(fighterID);
    }
    std::span<const PlayerItem> GetPlayerItems() const { return playerItems; }

    const PlayerItemIndex& index() const;
    void Reindex() { index_.Build(playerItems); }

private:
    mutable PlayerItemIndex index_;
};

} // namespace Vexa
