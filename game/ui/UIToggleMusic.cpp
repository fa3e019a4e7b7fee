/*
 * Reads and writes the music setting through the game manager; without one the switch shows off
 * and toggling does nothing.
 */
#include "game/ui/UIToggleMusic.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(UIToggleMusic, UIToggle, r) {}

bool UIToggleMusic::IsOn() const {
    return GameManager::Instance && GameManager::Instance->MusicEnabled();
}

void UIToggleMusic::Set(bool on) {
    if (GameManager* manager = GameManager::Instance)
        manager->SetMusicEnabled(on);
}

} // namespace Vexa
