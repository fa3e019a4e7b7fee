/*
 * Scales the particle systems of an effect by a set of factors.
 */
#include "game/weapons/ParticleTweaker.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(ParticleTweaker, r) {
    r.Field("spawnRate", &ParticleTweaker::spawnRate, engine::AtLeast(0))
        .Field("startSize", &ParticleTweaker::startSize, engine::AtLeast(0))
        .Field("startSpeed", &ParticleTweaker::startSpeed, engine::AtLeast(0))
        .Field("startLifetime", &ParticleTweaker::startLifetime, engine::AtLeast(0))
        .Field("shapeRadius", &ParticleTweaker::shapeRadius, engine::AtLeast(0));
}

void ParticleTweaker::Apply(engine::GameObject& effect) const {
    std::vector<engine::ParticleSystem*> systems;
    effect.GetComponentsInChildren(systems, true);
    for (engine::ParticleSystem* s : systems) {
        // Each factor multiplies the value already there, so a second call on the same effect
        // compounds: a spawnRate of 2 gives four times the rate after two calls. A factor of 1
        // changes nothing and 0 brings the value to zero.
        s->rateOverTimeMultiplier *= spawnRate;
        s->startSizeMultiplier *= startSize;
        s->startSpeedMultiplier *= startSpeed;
        s->startLifetimeMultiplier *= startLifetime;
        s->shape.radius *= shapeRadius;
    }
}

} // namespace Vexa
