/*
 * Reads and writes the sound setting through the game manager; without one the switch reads off
 * and ignores toggling.
 */
#include "game/ui/UIToggleSFX.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(UIToggleSFX, UIToggle, r) {}

bool UIToggleSFX::IsOn() const {
    return GameManager::Instance && GameManager::Instance->SFXEnabled();
}

void UIToggleSFX::Set(bool on) {
    if (GameManager* manager = GameManager::Instance)
        manager->SetSFXEnabled(on);
}

} // namespace Vexa
