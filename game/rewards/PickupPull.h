#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Collider2D;
class Physics2D;
} // namespace engine

namespace Vexa {

// How an attractor pulls: `forceMax` at its centre falling to `forceMin` at `radius`.
struct PullTuning {
    float radius = 0;
    float forceMin = 0;
    float forceMax = 0;
};

// Pushes every attractable pickup with a body within `tuning.radius` of `centre` on the layers
// of `layerMask` towards the centre, scaled by the pickup's own force scale. `scratch` holds
// the query's colliders and keeps its capacity between calls.
void PullPickups(const engine::Physics2D& physics, glm::vec2 centre, const PullTuning& tuning,
                 std::uint32_t layerMask, std::vector<engine::Collider2D*>& scratch);

} // namespace Vexa
