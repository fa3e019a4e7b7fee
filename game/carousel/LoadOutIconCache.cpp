/*
 * Builds loadout icons from a list of items fetched once, at construction; an index into that list
 * is what the base cache uses as its key. The item pointers are borrowed, so the items must
 * outlive the cache.
 */
#include "game/carousel/LoadOutIconCache.h"

#include <vector>

#include "game/carousel/CarouselSave.h"
#include "game/carousel/FighterIconCache.h"
#include "game/core/GameManager.h"
#include "game/movement/FollowingMovement.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponControl.h"

namespace Vexa {

namespace {

// A shown item must not move or fire.
template <class T> void DisableAll(engine::GameObject& object) {
    std::vector<T*> found;
    object.GetComponentsInChildren<T>(found, true);
    for (T* component : found)
        component->SetEnabled(false);
}

} // namespace

LoadOutIconCache::LoadOutIconCache(std::string fighter, ELoadoutSlot slot)
    : fighterID(std::move(fighter)), slotID(slot) {
    // The members are read here because `fighter` has already been moved from. Without a save
    // record the list stays empty and the carousel has no items.
    if (const GameManager* manager = GameManager::Instance; manager && manager->gameData)
        items_ = manager->gameData->GetAllItems(fighterID, slotID);
}

const PlayerItem* LoadOutIconCache::item(int index) const {
    return index >= 0 && index < totalItemCount() ? items_[static_cast<std::size_t>(index)]
                                                  : nullptr;
}

int LoadOutIconCache::IndexOf(std::string_view itemID) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->id == itemID)
            return static_cast<int>(i);
    return -1;
}

CachedIcon LoadOutIconCache::CreateIcon(int index) {
    const PlayerItem* shown = item(index);
    GameManager* manager = GameManager::Instance;
    if (!shown || !manager)
        return {};
    engine::GameObject* icon = manager->InstanstiateItem(fighterID, shown);
    if (!icon)
        return {};
    // Checked only as the icon is made; taking the icon from the cache again does not repeat it.
    if (IsLockedInSave(shown->id))
        ShowLockedMark(*icon, true);
    DisableAll<FollowingMovement>(*icon);
    DisableAll<WeaponBase>(*icon);
    DisableAll<WeaponControl>(*icon);
    // GetCachedIcon sets the used flag when it stores the entry.
    return {icon, index, false};
}

} // namespace Vexa
