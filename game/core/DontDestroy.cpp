/*
 * Marks its own object in Start so that scene loads keep it.
 */
#include "game/core/DontDestroy.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(DontDestroy, engine::Behaviour, r) {}

void DontDestroy::Start() {
    world().DontDestroyOnLoad(&gameObject());
}

} // namespace Vexa
