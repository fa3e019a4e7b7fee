/*
 * Unparents the object from the death callback, whatever the cause; it has no data fields.
 */
#include "game/combat/DetechOnDied.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(DetechOnDied, engine::Behaviour, r) {}

void DetechOnDied::OnDead(DeadCause /*cause*/) {
    transform().SetParent(nullptr, true);
}

} // namespace Vexa
