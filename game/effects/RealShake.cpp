/*
 * Steps the spring once per physics step and writes the result as the local position, so the rest
 * point is the parent's origin.
 */
#include "game/effects/RealShake.h"

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(RealShake, engine::Behaviour, r) {
    r.Field("damping", &RealShake::damping, engine::AtLeast(0).Warn())
        .Field("velocity", &RealShake::velocity)
        .Field("direction", &RealShake::direction)
        .Field("k", &RealShake::k, engine::AtLeast(0).Warn());
}

void RealShake::FixedUpdate() {
    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    // Semi-implicit Euler: the new velocity moves the displacement.
    velocity += dt * (-k * distance_ - damping * velocity);
    // With k 100, no damping, dt 0.02 and velocity 1 from rest, distance becomes 0.02, then
    // velocity 0.96 and distance 0.0392.
    distance_ += dt * velocity;
    transform().SetLocalPosition(glm::vec3(direction * distance_, 0.0f));
}

} // namespace Vexa
