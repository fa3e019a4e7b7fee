/*
 * Passes a trigger on to the triggered object's action listener, with the event itself as the
 * argument so the listener can read its settings.
 */
#include "game/level/FiringEvent.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/level/IActionListener.h"

namespace Vexa {

ENGINE_REFLECT(FiringEvent, EventBase, r) {
    r.Field("firingDuration", &FiringEvent::firingDuration, engine::AtLeast(0).Warn());
    r.Field("weaponNames", &FiringEvent::weaponNames);
}

void FiringEvent::OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept) {
    EventBase::OnTriggered(t, gameObject, ept);
    // The base call has already run, so a trigger without an object is still recorded.
    if (!gameObject) {
        engine::Log::Warning("[FiringEvent] {0} triggered without an object", LogName(this));
        return;
    }
    // An object without a listener ignores the event silently.
    if (auto* listener = gameObject->GetComponent<IActionListener>())
        listener->OnEventTriggered(this);
}

} // namespace Vexa
