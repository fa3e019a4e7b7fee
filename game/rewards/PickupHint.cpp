/*
 * Binds the JSON field that names a power-up's hint effect.
 */
#include "game/rewards/PickupHint.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(PickupHint, engine::Behaviour, r) {
    r.Field("hintPrefab", &PickupHint::hintPrefab);
}

} // namespace Vexa
