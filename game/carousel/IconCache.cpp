/*
 * Lends icons out by flipping a `used` flag on entries that stay in the deque for good:
 * GetCachedIcon claims one and ReturnCachedFighter frees it. An icon hidden by DeactiveUnused
 * comes back from GetCachedIcon still hidden, as only the flag changes there.
 */
#include "game/carousel/IconCache.h"

namespace Vexa {

CachedIcon* IconCache::GetCachedIcon(int index) {
    for (CachedIcon& icon : cachedIcons_)
        if (!icon.used && icon.fromIndex == index && icon.fighter) {
            icon.used = true;
            return &icon;
        }
    CachedIcon made = CreateIcon(index);
    // A failed creation is not stored, so the next request for this index tries CreateIcon again.
    if (!made.fighter)
        return nullptr;
    made.fromIndex = index;
    made.used = true;
    return &cachedIcons_.emplace_back(std::move(made));
}

void IconCache::ReturnCachedFighter(const engine::GameObject* icon) {
    for (CachedIcon& cached : cachedIcons_)
        if (cached.fighter.get() == icon)
            cached.used = false;
}

const CachedIcon* IconCache::Find(const engine::GameObject* icon) const {
    for (const CachedIcon& cached : cachedIcons_)
        if (icon && cached.fighter.get() == icon)
            return &cached;
    return nullptr;
}

void IconCache::DeactiveUnused() {
    for (CachedIcon& icon : cachedIcons_)
        if (!icon.used)
            if (engine::GameObject* object = icon.fighter.get())
                object->SetActive(false);
}

} // namespace Vexa
