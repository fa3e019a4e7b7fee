/*
 * Turns a carousel index into an icon: the list given at construction supplies both the item count
 * and the picture. An index outside it, or a missing template, yields an empty CachedIcon.
 */
#include "game/carousel/BuffIconCache.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/buffs/PrincipleBuff.h"

namespace Vexa {

// The upgrade pointers are borrowed, so the assets must outlive this cache.
BuffIconCache::BuffIconCache(engine::World& world, std::vector<const PrincipleBuff*> buffs,
                             engine::GameObject* iconTemplate)
    : tmeplate(iconTemplate), world_(world), buffs_(std::move(buffs)) {}

// Checks both bounds, so callers can pass a centred index as it is.
const PrincipleBuff* BuffIconCache::buff(int index) const {
    return index >= 0 && index < totalItemCount() ? buffs_[static_cast<std::size_t>(index)]
                                                  : nullptr;
}

CachedIcon BuffIconCache::CreateIcon(int index) {
    const PrincipleBuff* shown = buff(index);
    if (!shown || !tmeplate)
        return {};
    engine::GameObject* icon = world_.Instantiate(*tmeplate);
    // The large picture when there is one, else the small one.
    if (auto* image = icon->GetComponentInChildren<engine::ui::Image>())
        image->sprite = shown->boughtIcon ? shown->boughtIcon : shown->smallIcon;
    return {icon, index, false};
}

} // namespace Vexa
