#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Vexa {

// Below this length a vector has no usable direction.
inline constexpr float kNormalizeEpsilon = 0.00001f;

// `v` scaled to length 1; the zero vector when `v` is not longer than kNormalizeEpsilon (so
// repeated points give no direction rather than NaN).
template <glm::length_t L> glm::vec<L, float> Normalized(const glm::vec<L, float>& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : glm::vec<L, float>(0.0f);
}

} // namespace Vexa
