/*
 * Sets the lock mark again on each update from the current save record, asking the parent carousel
 * which fighter the held icon object stands for.
 */
#include "game/carousel/FighterIcon.h"

#include "engine/data/Reflect.h"
#include "game/carousel/CarouselSave.h"
#include "game/carousel/FighterIconCache.h"
#include "game/carousel/FighterScrollViewUI.h"
#include "game/persistence/FighterDescription.h"

namespace Vexa {

ENGINE_REFLECT(FighterIcon, ItemIcon, r) {}

void FighterIcon::Update() {
    engine::GameObject* icon = cachedFighter.get();
    const auto* carousel =
        icon ? gameObject().GetComponentInParent<FighterScrollViewUI>() : nullptr;
    // An empty slot, a missing carousel or an unknown icon leaves the mark as it was.
    if (const FighterDescription* fighter = carousel ? carousel->FighterShownBy(icon) : nullptr)
        ShowLockedMark(*icon, IsLockedInSave(fighter->id));
}

} // namespace Vexa
