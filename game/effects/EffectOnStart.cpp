/*
 * Hands the effect template to PooledEffect from Start, so the effect appears at whatever position
 * the transform holds when Start runs.
 */
#include "game/effects/EffectOnStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "game/effects/PooledEffect.h"

namespace Vexa {

ENGINE_REFLECT(EffectOnStart, engine::Behaviour, r) {
    r.Field("effect", &EffectOnStart::effect);
}

void EffectOnStart::Start() {
    PooledEffect::Spawn(world(), effect.get(), transform().position());
}

} // namespace Vexa
