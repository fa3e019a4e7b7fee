#pragma once

#include <box2d/b2_math.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

namespace engine {

class Transform;

// A transform's world pose as Box2D sees it: x and y of the position and the turn of the x
// axis in the plane (any tilt out of the plane is ignored).
b2Transform WorldPose(const Transform& transform);
b2Rot PlaneRotation(const glm::quat& rotation);
// x and y of the world scale.
b2Vec2 WorldScale(const Transform& transform);

inline b2Vec2 ToB2(const glm::vec2& v) {
    return {v.x, v.y};
}
inline glm::vec2 ToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

} // namespace engine
