#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace Vexa {

// Circles a centre point, turning to face along its path; gives trails something to draw.
class ShowcaseOrbit : public engine::Behaviour {
    ENGINE_OBJECT(ShowcaseOrbit)
public:
    glm::vec3 center{0, 0, 0};
    float radius = 2.0f;
    float degreesPerSecond = 90.0f;

    void Update() override;

private:
    float angle_ = 0;
};

} // namespace Vexa
