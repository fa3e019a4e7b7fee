#pragma once

#include "game/level/EventBase.h"

namespace Vexa {

// Turns the triggered object to a new angle through its rotation control.
class RotationControlEvent : public EventBase {
    ENGINE_OBJECT(RotationControlEvent)
public:
    // Degrees about z.
    float targetRotation = 0;
    // Degrees per second.
    float rotateSpeed = 0;

    void OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept) override;
};

} // namespace Vexa
