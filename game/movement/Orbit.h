#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace Vexa {

class MovementComponent;

// Circles its object around an owner every physics step, starting straight above it and going
// clockwise for a positive speed; either placed on the circle or, with `useMovement`, handing
// the point on the circle to its movement component as the destination.
class Orbit : public engine::Behaviour {
    ENGINE_OBJECT(Orbit)
public:
    bool useMovement = false;
    engine::Ref<engine::GameObject> rotateAroundObject;
    // Template data; nothing reads it.
    std::string rotateAroundSocket;
    // Radians per second.
    float rotateSpeed = 0;
    // Radius.
    float orbitSize = 0;
    // Template data; nothing reads it (the angle starts at 0).
    float startAngle = 0;
    // Turn the object with its angle: its back towards the owner, or (false) facing it.
    bool backTowardsOwner = false;
    bool selfRotating = false;

    // Radians.
    float currentAngle() const { return currentAngle_; }
    // The point on the circle of the last step.
    const glm::vec3& desiredPos() const { return desiredPos_; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    float currentAngle_ = 0;
    glm::vec3 desiredPos_{0.0f};
    // Found at start.
    engine::Ref<MovementComponent> movement_;
};

} // namespace Vexa
