#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace Vexa {

// A damped spring that displaces the camera (a child of the camera rig) from its rest point
// along `direction`. A kick only sets the velocity; the displacement rings out on its own.
// The values come with the camera template.
class RealShake final : public engine::Behaviour {
    ENGINE_OBJECT(RealShake)
public:
    float damping = 0;
    // Current spring velocity.
    float velocity = 0;
    // Unit direction of the displacement.
    glm::vec2 direction{0.0f};
    // Spring stiffness.
    float k = 0;

    float distance() const { return distance_; }

private:
    void FixedUpdate() override;

    float distance_ = 0;
};

} // namespace Vexa
