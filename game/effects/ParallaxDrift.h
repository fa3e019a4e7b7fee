#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace Vexa {

// On a UI element: slides it steadily by `speed` (canvas units per second of real time) and
// wraps it back after one of its own sizes, so an element holding two copies of a picture
// (one a size further along) loops without a seam. Real time, so it drifts while the game
// is paused too.
class ParallaxDrift final : public engine::Behaviour {
    ENGINE_OBJECT(ParallaxDrift)
public:
    glm::vec2 speed{0.0f, -12.0f};

    // The offset after `seconds` for an element of `size`: each axis in (-size, 0] when
    // drifting down or left and in [0, size) when drifting up or right.
    static glm::vec2 Offset(float seconds, glm::vec2 speed, glm::vec2 size);

private:
    void Update() override;
};

} // namespace Vexa
