/*
 * Pays the level's rewards through the game manager at its start, then polls the real-time clock
 * until the wait is over and asks the manager to leave the level.
 */
#include "game/ui/IntroGameOverUI.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(IntroGameOverUI, engine::Behaviour, r) {
    r.Field("waitTime", &IntroGameOverUI::waitTime, engine::AtLeast(0).Warn());
}

void IntroGameOverUI::Start() {
    startTime_ = world().time().realtimeSinceStartup;
    if (GameManager* manager = GameManager::Instance)
        manager->ClaimLevelRewards();
}

void IntroGameOverUI::Update() {
    if (left_ || startTime_ < 0 || world().time().realtimeSinceStartup - startTime_ < waitTime)
        return;
    // Set before the exit, so later frames return early and the exit is requested once.
    left_ = true;
    leftALevel_ = true;
    if (GameManager* manager = GameManager::Instance)
        manager->ExitCurrentLevel();
}

} // namespace Vexa
