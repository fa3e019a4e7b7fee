#pragma once

#include "engine/core/Ref.h"
#include "game/level/EventBase.h"

namespace Vexa {

// Switches one object on or off, or one component.
class ComponentActivateEvent : public EventBase {
    ENGINE_OBJECT(ComponentActivateEvent)
public:
    // Enable (true) or disable `targetComponent`.
    bool turnOn = false;
    engine::Ref<engine::Behaviour> targetComponent;
    engine::Ref<engine::GameObject> targetObject;
    // Act on `targetObject` instead of `targetComponent`.
    bool forObject = false;
    // Activate (true) or deactivate `targetObject`.
    bool activate = false;

    void OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept) override;
};

} // namespace Vexa
