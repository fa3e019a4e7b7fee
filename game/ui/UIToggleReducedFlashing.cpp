/*
 * Reads the flashing setting directly from FeedbackSettings but changes it through the game
 * manager, so without a manager toggling has no effect.
 */
#include "game/ui/UIToggleReducedFlashing.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/effects/FeedbackSettings.h"

namespace Vexa {

ENGINE_REFLECT(UIToggleReducedFlashing, UIToggle, r) {}

bool UIToggleReducedFlashing::IsOn() const {
    return FeedbackSettings::reducedFlashing();
}

void UIToggleReducedFlashing::Set(bool on) {
    if (GameManager* manager = GameManager::Instance)
        manager->SetReducedFlashing(on);
}

} // namespace Vexa
