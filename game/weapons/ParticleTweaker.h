#pragma once

#include "engine/core/ObjectMacros.h"

namespace engine {
class GameObject;
}

namespace Vexa {

// Factors a weapon applies to every muzzle effect it makes, so one effect template serves big
// and small guns.
// JSON fields: spawnRate, startSize, startSpeed, startLifetime, shapeRadius.
struct ParticleTweaker {
    ENGINE_RECORD(ParticleTweaker)
public:
    float spawnRate = 1;
    float startSize = 1;
    float startSpeed = 1;
    float startLifetime = 1;
    float shapeRadius = 1;

    // Multiplies the emission rate, start size, speed and lifetime multipliers and the shape
    // radius of every particle system on `effect` and below it, once each.
    void Apply(engine::GameObject& effect) const;
};

} // namespace Vexa
