/*
 * Registers the clone's link to its origin as a data field.
 */
#include "game/spawn/MultipleSpawnedTag.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(MultipleSpawnedTag, engine::Behaviour, r) {
    r.Field("origin", &MultipleSpawnedTag::origin);
}

} // namespace Vexa
