/*
 * Reads the hit box setting directly from FeedbackSettings but changes it through the game
 * manager, so without a manager toggling has no effect.
 */
#include "game/ui/UIToggleHitbox.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/effects/FeedbackSettings.h"

namespace Vexa {

ENGINE_REFLECT(UIToggleHitbox, UIToggle, r) {}

bool UIToggleHitbox::IsOn() const {
    return FeedbackSettings::alwaysShowHitbox();
}

void UIToggleHitbox::Set(bool on) {
    if (GameManager* manager = GameManager::Instance)
        manager->SetAlwaysShowHitbox(on);
}

} // namespace Vexa
