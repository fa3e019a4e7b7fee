#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Transform.h"

namespace Vexa {

// One point of a trail: where its object was (x, y), turned how, and for how long (seconds).
struct Trailfootprint {
    Trailfootprint() = default;
    Trailfootprint(glm::vec2 position, float durration, glm::quat rotation)
        : position(position), durration(durration), rotation(rotation) {}

    // The pose of `transform` now, held for no time yet.
    static Trailfootprint Of(const engine::Transform& transform) {
        return {glm::vec2(transform.position()), 0, transform.rotation()};
    }

    // Moves the point with the level's scrolling.
    void AppendScrollingDelta(glm::vec2 d) { position += d; }

    glm::vec2 position{0.0f};
    float durration = 0;
    glm::quat rotation{1, 0, 0, 0};
};

} // namespace Vexa
