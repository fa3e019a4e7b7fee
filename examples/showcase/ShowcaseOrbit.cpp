/*
 * Moves its object around a circle in the XY plane, deriving position and Z rotation from one
 * accumulated angle.
 */
#include "examples/showcase/ShowcaseOrbit.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(ShowcaseOrbit, engine::Behaviour, r) {
    r.Field("center", &ShowcaseOrbit::center)
        .Field("radius", &ShowcaseOrbit::radius, engine::AtLeast(0).Warn())
        .Field("degreesPerSecond", &ShowcaseOrbit::degreesPerSecond);
}

void ShowcaseOrbit::Update() {
    // With the defaults, a second of updates adds 90 degrees and carries the object from center +
    // (2, 0, 0) to center + (0, 2, 0).
    angle_ += degreesPerSecond * static_cast<float>(world().time().deltaTime);
    const float rad = glm::radians(angle_);
    transform().SetPosition(center + radius * glm::vec3(std::cos(rad), std::sin(rad), 0));
    // Facing along the path: the tangent of the circle, in the orbit's direction.
    transform().SetEulerZ(angle_ + (degreesPerSecond >= 0 ? 0.0f : 180.0f));
}

} // namespace Vexa
