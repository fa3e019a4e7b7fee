/*
 * Polls the save record each frame through the parent carousel, which maps the slot's held icon
 * back to its item, so the marker follows both a change of icon and a change in the record without
 * any event.
 */
#include "game/carousel/LoadOutIcon.h"

#include "engine/data/Reflect.h"
#include "game/carousel/LoadOutScrollViewUI.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"

namespace Vexa {

ENGINE_REFLECT(LoadOutIcon, ItemIcon, r) {
    r.Field("newNotifier", &LoadOutIcon::newNotifier);
}

void LoadOutIcon::Awake() {
    if (engine::GameObject* marker = newNotifier.get())
        marker->SetActive(false);
}

void LoadOutIcon::Update() {
    engine::GameObject* marker = newNotifier.get();
    if (!marker)
        return;
    const auto* carousel = gameObject().GetComponentInParent<LoadOutScrollViewUI>();
    const PlayerItem* item = carousel ? carousel->ItemShownBy(cachedFighter.get()) : nullptr;
    const GameManager* manager = GameManager::Instance;
    const bool isNew =
        item && manager && manager->gameData && manager->gameData->IsItemNew(item->id);
    // The marker is touched only when its state differs, not every frame.
    if (marker->activeSelf() != isNew)
        marker->SetActive(isNew);
}

} // namespace Vexa
