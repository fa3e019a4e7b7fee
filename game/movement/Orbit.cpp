#include "game/movement/Orbit.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/movement/MovementComponent.h"
#include "game/movement/VectorMath.h"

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
    if (useMovement)
        desiredPos_ = transform().position();
}

void Orbit::FixedUpdate() {
    if (const engine::GameObject* owner = rotateAroundObject.get()) {
        const glm::vec3 centre = owner->transform().position();
        desiredPos_ = {centre.x + std::sin(currentAngle_) * orbitSize,
                       centre.y + std::cos(currentAngle_) * orbitSize, transform().position().z};
        if (!useMovement)
            transform().SetPosition(desiredPos_);
        else if (MovementComponent* movement = movement_.get())
            movement->destination = desiredPos_;
    }
    currentAngle_ += static_cast<float>(world().time().fixedDeltaTime) * rotateSpeed;
    if (selfRotating) {
        const float facing = -currentAngle_ * kDegreesPerRadian;
        transform().SetEulerZ(backTowardsOwner ? facing : facing + 180);
    }
}

} // namespace Vexa
