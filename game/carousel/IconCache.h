#pragma once

#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// One icon made for a carousel: the object shown, the item it shows, and whether a slot of the
// carousel holds it now.
struct CachedIcon {
    engine::Ref<engine::GameObject> fighter;
    int fromIndex = -1;
    bool used = false;
};

// Makes a carousel's icons on demand and keeps them for reuse: a slot that scrolls away gives
// its icon back, and the next slot that shows the same item takes it again instead of a new one.
// Subclasses say how many items there are and how one item's icon is made.
class IconCache {
public:
    virtual ~IconCache() = default;

    virtual int totalItemCount() const { return 0; }

    // The first free icon of item `index`, else a new one; marked used. Null when the item
    // has no icon.
    CachedIcon* GetCachedIcon(int index);
    // The icon is free again (nothing when it is not one of this cache's).
    void ReturnCachedFighter(const engine::GameObject* icon);
    // Hides every icon no slot holds.
    void DeactiveUnused();
    // The entry of `icon`, or null when it is not one of this cache's.
    const CachedIcon* Find(const engine::GameObject* icon) const;
    // Every icon made so far, used or not.
    const std::deque<CachedIcon>& cachedIcons() const { return cachedIcons_; }

protected:
    // A new icon of item `index` (its object may be null when the item has none).
    virtual CachedIcon CreateIcon(int index) {
        (void)index;
        return {};
    }

private:
    // A deque: the entries handed out stay where they are as more are made.
    std::deque<CachedIcon> cachedIcons_;
};

} // namespace Vexa
