/*
 * Hands the triggered object's rotation over to its RotationControl: the target angle and speed
 * are copied into that component, which is then enabled. An object without one gets only a logged
 * warning.
 */
#include "game/level/RotationControlEvent.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/movement/RotationControl.h"

namespace Vexa {

ENGINE_REFLECT(RotationControlEvent, EventBase, r) {
    r.Field("targetRotation", &RotationControlEvent::targetRotation);
    r.Field("rotateSpeed", &RotationControlEvent::rotateSpeed, engine::AtLeast(0).Warn());
}

void RotationControlEvent::OnTriggered(float& t, engine::GameObject* gameObject,
                                       const EventPoint* ept) {
    EventBase::OnTriggered(t, gameObject, ept);
    auto* control = gameObject ? gameObject->GetComponent<RotationControl>() : nullptr;
    if (!control) {
        engine::Log::Warning("{0}  no RotationControl component found ,can't apply ",
                             LogName(gameObject));
        return;
    }
    control->targetRotation = targetRotation;
    control->rotateSpeed = FzFloatExprValue(rotateSpeed);
    // Enabled last, so the control starts with both new values in place.
    control->SetEnabled(true);
}

} // namespace Vexa
