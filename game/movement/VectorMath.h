#pragma once

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Vexa {

// Vector steps the movers share.

// Radians to degrees, as the turning rules state it.
inline constexpr float kDegreesPerRadian = 57.29578f;

// Shorter than this normalises to the zero vector (no direction).
inline constexpr float kNormalizeEpsilon = 0.00001f;

template <class V> V Normalized(const V& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : V(0.0f);
}

// `from` moved towards `to` by at most `maxDelta`, never past it.
template <class V> V MoveTowards(const V& from, const V& to, float maxDelta) {
    const V d = to - from;
    const float distance = glm::length(d);
    if (distance == 0 || (maxDelta >= 0 && distance <= maxDelta))
        return to;
    return from + d / distance * maxDelta;
}

// The signed turn from `from` to `to` degrees the short way, in (-180, 180].
inline float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

} // namespace Vexa
