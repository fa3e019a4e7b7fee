/*
 * Copies the target's position once per enable and leaves rotation alone; a missing target, or the
 * object itself, moves nothing.
 */
#include "game/spawn/PosePin.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(PosePin, engine::Behaviour, r) {
    r.Field("target", &PosePin::target);
}

void PosePin::OnEnable() {
    if (const engine::GameObject* pin = target.get(); pin && pin != &gameObject())
        transform().SetPosition(pin->transform().position());
}

} // namespace Vexa
