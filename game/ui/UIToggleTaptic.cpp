/*
 * Switches haptics on and off, taking the state from the platform's haptics when present and
 * otherwise from the game manager.
 */
#include "game/ui/UIToggleTaptic.h"

#include "engine/data/Reflect.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(UIToggleTaptic, UIToggle, r) {}

bool UIToggleTaptic::IsOn() const {
    if (const engine::IHaptics* haptics = engine::Platform::haptics())
        return haptics->enabled();
    return GameManager::Instance && GameManager::Instance->HapticsEnabled();
}

void UIToggleTaptic::Set(bool on) {
    // The manager comes first; the platform is set directly only when there is no manager.
    if (GameManager* manager = GameManager::Instance)
        manager->SetHapticsEnabled(on);
    else if (engine::IHaptics* haptics = engine::Platform::haptics())
        haptics->SetEnabled(on);
    if (!on)
        return;
    // Pulses after the switch is on, since the tap is meant to be felt.
    if (engine::IHaptics* haptics = engine::Platform::haptics())
        haptics->Pulse(engine::HapticPulse::Selection);
}

} // namespace Vexa
