#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"

namespace Vexa {

// Moves its object by the axes "Horizontal" and "Vertical" at 4 units per second, and by the
// first finger's movement (screen pixels taken as world units).
class TouchController final : public engine::Behaviour {
    ENGINE_OBJECT(TouchController)
public:
    // The axes' direction of the last step, of length 1 or 0.
    glm::vec3 MoveDirection{0.0f};

protected:
    void Start() override;
    void FixedUpdate() override;
};

} // namespace Vexa
