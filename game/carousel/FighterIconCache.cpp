/*
 * Builds fighter icons on demand from a borrowed list, where a fighter's position is its carousel
 * index. Lookups go both ways, from index to fighter and from saved id to index, and the lock
 * state is read from the save record when an icon is made.
 */
#include "game/carousel/FighterIconCache.h"

#include "game/carousel/CarouselSave.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

// Entries must be non-null and outlive the cache, because IndexOf and CreateIcon dereference them
// without a check.
FighterIconCache::FighterIconCache(engine::World& world,
                                   std::vector<const FighterDescription*> fighters,
                                   engine::GameObject* iconTemplate)
    : tmeplate(iconTemplate), world_(world), fighters_(std::move(fighters)) {}

const FighterDescription* FighterIconCache::fighter(int index) const {
    return index >= 0 && index < totalItemCount() ? fighters_[static_cast<std::size_t>(index)]
                                                  : nullptr;
}

// A linear search; if two fighters shared an id, the first would be found.
int FighterIconCache::IndexOf(std::string_view fighterID) const {
    for (std::size_t i = 0; i < fighters_.size(); ++i)
        if (fighters_[i]->id == fighterID)
            return static_cast<int>(i);
    return -1;
}

CachedIcon FighterIconCache::CreateIcon(int index) {
    const FighterDescription* shown = fighter(index);
    if (!shown || !tmeplate)
        return {};
    engine::GameObject* icon = world_.Instantiate(*tmeplate);
    // Read once, so the picture, the mark and the log line agree.
    const bool locked = IsLockedInSave(shown->id);
    // A locked fighter without a locked picture falls back to its normal one, with the mark alone
    // telling it apart.
    if (auto* image = icon->GetComponentInChildren<engine::ui::Image>())
        image->sprite = locked && shown->lockedSprite ? shown->lockedSprite : shown->sprite;
    ShowLockedMark(*icon, locked);
    engine::Log::Info("[dbg123] {0} locked: {1}", shown->id, locked ? 1 : 0);
    return {icon, index, false};
}

} // namespace Vexa
