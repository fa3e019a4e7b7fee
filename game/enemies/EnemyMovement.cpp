/*
 * Keeps an orbit angle and places the enemy from it on each physics step: position first, then the
 * angle advances, then the optional turn.
 */
#include "game/enemies/EnemyMovement.h"

#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/movement/OrbitPoint.h"

namespace Vexa {

ENGINE_REFLECT(EnemyMovement, engine::Behaviour, r) {
    r.Field("forwardSpeed", &EnemyMovement::forwardSpeed)
        .Field("rotateAroundObject", &EnemyMovement::rotateAroundObject)
        .Field("rotateAroundSocket", &EnemyMovement::rotateAroundSocket)
        .Field("rotateSpeed", &EnemyMovement::rotateSpeed)
        .Field("orbitSize", &EnemyMovement::orbitSize, engine::AtLeast(0).Warn())
        .Field("startAngle", &EnemyMovement::startAngle)
        .Field("currentAngle", &EnemyMovement::currentAngle)
        .Field("backTowardsOwner", &EnemyMovement::backTowardsOwner)
        .Field("selfRotating", &EnemyMovement::selfRotating);
}

void EnemyMovement::Awake() {
    // Replaces any currentAngle loaded from the data; a startAngle of 90 becomes about 1.571.
    currentAngle = glm::radians(startAngle);
}

void EnemyMovement::FixedUpdate() {
    const engine::GameObject* centre = rotateAroundObject.get();
    // The angle does not advance either, so an orbit that gets a centre later begins where it left
    // off.
    if (!centre)
        return;
    // Its own z is passed in so that the depth of the centre does not replace it.
    transform().SetPosition(OrbitPoint(centre->transform().position(), currentAngle, orbitSize,
                                       transform().position().z));
    // At rotateSpeed 2 and a step of 0.02 s the angle grows by 0.04 radians.
    currentAngle += static_cast<float>(world().time().fixedDeltaTime) * rotateSpeed;
    if (selfRotating)
        transform().SetEulerZ(OrbitFacing(currentAngle, backTowardsOwner));
}

} // namespace Vexa
