#pragma once

#include "engine/core/Behaviour.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

// Turns its object towards a target angle, or spins it. Events set the target and the starting
// turn speed; the turning itself derives from it.
class RotationControl : public engine::Behaviour {
public:
    // Degrees about z.
    float targetRotation = 0;
    // Starting turn speed, degrees per second.
    FzFloatExprValue rotateSpeed;

protected:
    RotationControl() = default;
};

} // namespace Vexa
