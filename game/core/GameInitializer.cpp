/*
 * Requests the scene named by kInitialScene, asynchronously, as soon as Start runs.
 */
#include "game/core/GameInitializer.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(GameInitializer, engine::Behaviour, r) {}

void GameInitializer::Start() {
    world().LoadSceneAsync(kInitialScene);
}

} // namespace Vexa
