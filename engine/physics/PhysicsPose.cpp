#include "engine/physics/PhysicsPose.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

b2Rot PlaneRotation(const glm::quat& q) {
    // The rotated x axis, projected on the plane: exact for turns about z, without atan2.
    const float c = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float s = 2 * (q.x * q.y + q.w * q.z);
    const float length = std::sqrt(c * c + s * s);
    b2Rot r;
    if (length < 1e-6f) {
        r.SetIdentity();
    } else {
        r.c = c / length;
        r.s = s / length;
    }
    return r;
}

b2Transform WorldPose(const Transform& transform) {
    const glm::vec3 p = transform.position();
    b2Transform xf;
    xf.p = {p.x, p.y};
    xf.q = PlaneRotation(transform.rotation());
    return xf;
}

b2Vec2 WorldScale(const Transform& transform) {
    const glm::vec3 s = transform.lossyScale();
    return {s.x, s.y};
}

} // namespace engine
