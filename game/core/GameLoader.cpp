/*
 * Makes sure a game manager exists: Awake leaves a registered one alone, else instantiates the
 * template and, with autoStart, hands control to OnGameStart.
 */
#include "game/core/GameLoader.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(GameLoader, engine::Behaviour, r) {
    r.Field("autoStart", &GameLoader::autoStart)
        .Field("gameManager", &GameLoader::gameManager)
        .Field("soundManager", &GameLoader::soundManager);
}

void GameLoader::Awake() {
    // The manager outlives scene changes, so coming back to this scene must neither make a second
    // one nor start the game again.
    if (GameManager::Instance)
        return;
    if (!gameManager) {
        engine::Log::Error("GameLoader on {0} has no game manager template", gameObject().name());
        return;
    }
    engine::GameObject* created = world().Instantiate(*gameManager);
    GameManager* manager = created->GetComponent<GameManager>();
    if (!manager) {
        engine::Log::Error("the game manager template {0} has no GameManager", gameManager->name());
        return;
    }
    if (autoStart)
        manager->OnGameStart();
}

} // namespace Vexa
