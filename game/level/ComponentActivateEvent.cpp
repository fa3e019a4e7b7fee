/*
 * Applies one switch when triggered: forObject chooses between SetActive on the object and
 * SetEnabled on the component, and each branch reads its own flag. A missing target is logged as
 * an error and nothing is switched.
 */
#include "game/level/ComponentActivateEvent.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace Vexa {

ENGINE_REFLECT(ComponentActivateEvent, EventBase, r) {
    r.Field("turnOn", &ComponentActivateEvent::turnOn);
    r.Field("targetComponent", &ComponentActivateEvent::targetComponent);
    r.Field("targetObject", &ComponentActivateEvent::targetObject);
    r.Field("forObject", &ComponentActivateEvent::forObject);
    r.Field("activate", &ComponentActivateEvent::activate);
}

void ComponentActivateEvent::OnTriggered(float& t, engine::GameObject* gameObject,
                                         const EventPoint* ept) {
    EventBase::OnTriggered(t, gameObject, ept);
    // The return inside keeps the two modes apart, so an unset targetComponent is not reported for
    // an event that acts on an object.
    if (forObject) {
        if (auto* target = targetObject.get())
            target->SetActive(activate);
        else
            engine::Log::Error("targetObject == null!!!");
        return;
    }
    if (auto* target = targetComponent.get())
        target->SetEnabled(turnOn);
    else
        engine::Log::Error(" trigger on {0} targetComponent not found", LogName(gameObject));
}

} // namespace Vexa
