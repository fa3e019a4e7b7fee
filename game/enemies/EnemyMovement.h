#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// Circles an enemy around another object every physics step, from `startAngle` (degrees, 0
// straight above the centre, clockwise for a positive speed), optionally turning it with its
// angle. Without a centre it stands still.
// JSON fields: forwardSpeed, rotateAroundObject, rotateAroundSocket, rotateSpeed, orbitSize,
// startAngle, currentAngle, backTowardsOwner, selfRotating.
class EnemyMovement : public engine::Behaviour {
    ENGINE_OBJECT(EnemyMovement)
public:
    // Template data; nothing reads it.
    float forwardSpeed = 0;
    // The centre.
    engine::Ref<engine::GameObject> rotateAroundObject;
    // Template data; nothing reads it.
    std::string rotateAroundSocket;
    // Radians per second.
    float rotateSpeed = 0;
    // Radius.
    float orbitSize = 0;
    // Degrees.
    float startAngle = 0;
    // Radians; set from startAngle at creation.
    float currentAngle = 0;
    bool backTowardsOwner = false;
    bool selfRotating = false;

protected:
    void Awake() override;
    void FixedUpdate() override;
};

} // namespace Vexa
