/*
 * Writes a weapon's charging shake straight into the shaking flag of the listed objects' position
 * nudgers.
 */
#include "game/level/EventPropagation.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/movement/PositionNudge.h"

namespace Vexa {

ENGINE_REFLECT(EventPropagation, engine::Behaviour, r) {
    r.Field("sendEventToObjects", &EventPropagation::sendEventToObjects);
    r.Field("sendShaking", &EventPropagation::sendShaking);
}

// The flag is set, not counted, so one stop ends the shake however many starts came before.
void EventPropagation::SetShaking(bool shaking) {
    for (const engine::Ref<engine::GameObject>& object : sendEventToObjects)
        if (object)
            if (auto* nudge = object->GetComponent<PositionNudge>())
                nudge->shaking = shaking;
}

} // namespace Vexa
