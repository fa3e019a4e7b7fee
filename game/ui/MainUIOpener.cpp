/*
 * Asks the game manager for the main screen on start, and does nothing without a manager.
 */
#include "game/ui/MainUIOpener.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(MainUIOpener, engine::Behaviour, r) {}

void MainUIOpener::Start() {
    if (GameManager::Instance)
        GameManager::Instance->MainScreen();
}

} // namespace Vexa
