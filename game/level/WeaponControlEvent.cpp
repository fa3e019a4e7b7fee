/*
 * Gives weapon controllers a new action list and loop setting when the event triggers. The
 * controllers are taken from the named owner, else from the triggered object, and an id string can
 * narrow them down. With no object at all, only a warning is logged.
 */
#include "game/level/WeaponControlEvent.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace Vexa {

ENGINE_REFLECT(WeaponControlEvent, EventBase, r) {
    r.Field("weaponControlOwner", &WeaponControlEvent::weaponControlOwner);
    r.Field("targetWeaponControlIdString", &WeaponControlEvent::targetWeaponControlIdString);
    r.Field("weaponActions", &WeaponControlEvent::weaponActions);
    r.Field("loop", &WeaponControlEvent::loop);
}

void WeaponControlEvent::OnTriggered(float& t, engine::GameObject* gameObject,
                                     const EventPoint* ept) {
    EventBase::OnTriggered(t, gameObject, ept);
    // An owner that is gone counts as none: the triggered object's controllers restart.
    engine::GameObject* owner = weaponControlOwner.get();
    if (!owner)
        owner = gameObject;
    if (!owner) {
        engine::Log::Warning("[WeaponControlEvent] {0} has no weapon control owner", LogName(this));
        return;
    }
    for (WeaponControl* control : owner->GetComponents<WeaponControl>()) {
        // An empty id selects every controller found; with "left", a controller whose idString is
        // "right" is passed over.
        if (!targetWeaponControlIdString.empty() &&
            control->idString != targetWeaponControlIdString)
            continue;
        control->SetWeaponActions(weaponActions);
        control->loop = loop;
    }
}

} // namespace Vexa
