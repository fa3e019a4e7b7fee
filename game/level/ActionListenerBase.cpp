/*
 * Passes a firing event's duration on to each weapon component of its own object.
 */
#include "game/level/ActionListenerBase.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/level/FiringEvent.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT(ActionListenerBase, engine::Behaviour, r) {}

void ActionListenerBase::OnEventTriggered(engine::Component* cmp) {
    // The cast gives null for a null component as well as for other event types, so both are
    // ignored.
    const auto* firing = dynamic_cast<const FiringEvent*>(cmp);
    if (!firing)
        return;
    for (WeaponBase* weapon : gameObject().GetComponents<WeaponBase>())
        weapon->FireForDuration(firing->firingDuration);
}

} // namespace Vexa
