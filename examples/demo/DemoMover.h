#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace Vexa {

// Flies at a constant velocity and removes itself when its lifetime is over.
class DemoMover : public engine::Behaviour {
    ENGINE_OBJECT(DemoMover)
public:
    glm::vec3 velocity{0, -2, 0};
    float lifetime = 2.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};

} // namespace Vexa
