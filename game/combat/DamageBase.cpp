/*
 * Reflects the old contact damage's values for templates that still carry it, and logs an error
 * naming the object at start.
 */
#include "game/combat/DamageBase.h"

#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace Vexa {

ENGINE_REFLECT(DamageBase, engine::Behaviour, r) {
    r.Field("baseDamage", &DamageBase::baseDamage)
        .Field("damageType", &DamageBase::damageType)
        .Field("radius", &DamageBase::radius, engine::AtLeast(0).Warn());
}

void DamageBase::Start() {
    engine::Log::Error("DamageBase not used anymore please check : {0}", gameObject().name());
}

} // namespace Vexa
