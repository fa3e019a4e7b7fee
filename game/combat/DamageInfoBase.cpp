/*
 * Exposes a hit record's damage, shape and super flag to data, with a lower bound of zero on the
 * radius.
 */
#include "game/combat/DamageInfoBase.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(DamageInfoBase, r) {
    r.Field("baseDamage", &DamageInfoBase::baseDamage)
        .Field("type", &DamageInfoBase::type)
        .Field("radius", &DamageInfoBase::radius, engine::AtLeast(0).Warn())
        .Field("isSuper", &DamageInfoBase::isSuper);
}

} // namespace Vexa
