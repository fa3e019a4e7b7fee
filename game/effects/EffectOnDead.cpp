/*
 * Turns a reported death into a pooled effect at the object's current position. With
 * onlyWhenKilled set, any cause other than DeadCause::killed returns before anything is spawned.
 */
#include "game/effects/EffectOnDead.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "game/effects/PooledEffect.h"

namespace Vexa {

ENGINE_REFLECT(EffectOnDead, engine::Behaviour, r) {
    r.Field("effect", &EffectOnDead::effect).Field("onlyWhenKilled", &EffectOnDead::onlyWhenKilled);
}

void EffectOnDead::OnDead(DeadCause cause) {
    if (onlyWhenKilled && cause != DeadCause::killed)
        return;
    PooledEffect::Spawn(world(), effect.get(), transform().position());
}

} // namespace Vexa
