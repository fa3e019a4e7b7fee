/*
 * Hands the whole wait to the world at start as a delayed destroy, so no per-frame update is
 * needed.
 */
#include "game/combat/DestroyAfterNSeconds.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(DestroyAfterNSeconds, engine::Behaviour, r) {
    r.Field("seconds", &DestroyAfterNSeconds::seconds, engine::AtLeast(0).Warn());
}

void DestroyAfterNSeconds::Start() {
    world().Destroy(&gameObject(), seconds);
}

} // namespace Vexa
