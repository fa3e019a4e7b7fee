/*
 * Passes the start of this behaviour on to the game data as a finished intro, and logs a warning
 * instead when no manager or game data exists.
 */
#include "game/level/IntroLevelFinishedFlag.h"

#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(IntroLevelFinishedFlag, engine::Behaviour, r) {}

void IntroLevelFinishedFlag::Start() {
    GameManager* manager = GameManager::Instance;
    if (!manager || !manager->gameData) {
        engine::Log::Warning("[IntroLevelFinishedFlag] no save record to mark");
        return;
    }
    // Sets the flag and writes the save file.
    manager->gameData->SetIntroFinished();
}

} // namespace Vexa
