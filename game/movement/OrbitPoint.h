#pragma once

#include <cmath>

#include <glm/vec3.hpp>

#include "game/movement/VectorMath.h"

namespace Vexa {

// The point at `angle` radians on the circle of `radius` around `centre`, keeping `z`: angle 0
// is straight above the centre and positive angles run clockwise.
inline glm::vec3 OrbitPoint(const glm::vec3& centre, float angle, float radius, float z) {
    return {centre.x + std::sin(angle) * radius, centre.y + std::cos(angle) * radius, z};
}

// The z rotation, in degrees, of an object turned with its orbit angle: −angle with
// `backTowardsOwner`, else half a turn more.
inline float OrbitFacing(float angle, bool backTowardsOwner) {
    const float facing = -angle * kDegreesPerRadian;
    return backTowardsOwner ? facing : facing + 180;
}

} // namespace Vexa
