#pragma once

#include <string>
#include <vector>

#include "game/carousel/IconCache.h"
#include "game/loadout/LoadoutSlot.h"

namespace Vexa {

struct PlayerItem;

// Icons of one slot's items for one fighter, in the save record's order: a copy of each item
// as the game manager makes it, kept still (its following movements, weapons and weapon
// controls off), with its child "LockedIcon" shown while the item is locked.
class LoadOutIconCache final : public IconCache {
public:
    LoadOutIconCache(std::string fighterID, ELoadoutSlot slotID);

    int totalItemCount() const override { return static_cast<int>(items_.size()); }
    const PlayerItem* item(int index) const;
    // The index of the item with that id, or -1.
    int IndexOf(std::string_view itemID) const;

    const std::string fighterID;
    const ELoadoutSlot slotID;

protected:
    CachedIcon CreateIcon(int index) override;

private:
    std::vector<const PlayerItem*> items_;
};

} // namespace Vexa
