/*
 * Puts an object on a circle around its owner at each physics step. The point is computed before
 * the angle advances, then either written to the transform or passed to the movement component
 * found at start, which travels there at its own speed. Without an owner no position is set,
 * though the angle still advances and the object can still turn.
 */
#include "game/movement/Orbit.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/movement/MovementComponent.h"
#include "game/movement/OrbitPoint.h"

namespace Vexa {

ENGINE_REFLECT(Orbit, engine::Behaviour, r) {
    r.Field("useMovement", &Orbit::useMovement)
        .Field("rotateAroundObject", &Orbit::rotateAroundObject)
        .Field("rotateAroundSocket", &Orbit::rotateAroundSocket)
        .Field("rotateSpeed", &Orbit::rotateSpeed)
        .Field("orbitSize", &Orbit::orbitSize, engine::AtLeast(0).Warn())
        .Field("startAngle", &Orbit::startAngle)
        .Field("backTowardsOwner", &Orbit::backTowardsOwner)
        .Field("selfRotating", &Orbit::selfRotating);
}

void Orbit::Start() {
    movement_ = GetComponent<MovementComponent>();
    // Until an owner is set, desiredPos() then reports the place where the object started.
    if (useMovement)
        desiredPos_ = transform().position();
}

void Orbit::FixedUpdate() {
    if (const engine::GameObject* owner = rotateAroundObject.get()) {
        const glm::vec3 centre = owner->transform().position();
        desiredPos_ = OrbitPoint(centre, currentAngle_, orbitSize, transform().position().z);
        if (!useMovement)
            transform().SetPosition(desiredPos_);
        else if (MovementComponent* movement = movement_.get())
            movement->destination = desiredPos_;
    }
    currentAngle_ += static_cast<float>(world().time().fixedDeltaTime) * rotateSpeed;
    if (selfRotating)
        transform().SetEulerZ(OrbitFacing(currentAngle_, backTowardsOwner));
}

} // namespace Vexa
