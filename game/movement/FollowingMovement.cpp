/*
 * Moves an object toward a socket on the object it follows, either locked to the socket or
 * drifting around it. In the drifting case FixedUpdate derives a speed limit from the distance to
 * the target, accelerates up to it and steps forward. The target is the socket plus setalOffset,
 * and reaching it picks a new offset, which keeps the follower wandering near the socket.
 */
#include "game/movement/FollowingMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/movement/VectorMath.h"

namespace Vexa {

ENGINE_REFLECT(FollowingMovement, engine::Behaviour, r) {
    using F = FollowingMovement;
    r.Field("followingObject", &F::followingObject)
        .Field("followingSocketName", &F::followingSocketName)
        .Field("maxSpeed", &F::maxSpeed, engine::AtLeast(0).Warn())
        .Field("setalOffset", &F::setalOffset)
        .Field("guardingMaxSpeed", &F::guardingMaxSpeed, engine::AtLeast(0).Warn())
        .Field("speedProjectiongRange", &F::speedProjectiongRange, engine::AtLeast(0).Warn())
        .Field("acceleration", &F::acceleration, engine::AtLeast(0).Warn())
        .Field("currentSpeed", &F::currentSpeed)
        .Field("speedCurve", &F::speedCurve, engine::AtLeast(0).Warn())
        .Field("minimalSpeed", &F::minimalSpeed, engine::AtLeast(0).Warn())
        .Field("guardingRadius", &F::guardingRadius, engine::AtLeast(0).Warn())
        .Field("fixedOnSocket", &F::fixedOnSocket);
}

// Keeps a copy of the socket, so the steps need no lookup by name. Changes to the name or the
// followed object after this leave the copy as it is.
void FollowingMovement::Start() {
    if (const Socket* socket =
            SocketContainer::GetSocket(followingObject.get(), followingSocketName))
        followingSocket_ = *socket;
}

void FollowingMovement::PickRandomSetalOffset() {
    // A random point in the unit circle times the radius, so the target stays within
    // guardingRadius of the socket.
    setalOffset = world().random().insideUnitCircle() * guardingRadius;
}

glm::vec2 FollowingMovement::Position2D() const {
    return glm::vec2(transform().position());
}

glm::vec2 FollowingMovement::SocketPoint(const engine::GameObject& host) const {
    // The copied position is local to the host, so the point moves and turns with it. Without a
    // copy the socket is looked up by name.
    if (followingSocket_)
        return glm::vec2(host.transform().TransformPoint(followingSocket_->position));
    return SocketContainer::GetSocketWorldPosition(&host, followingSocketName);
}

glm::vec2 FollowingMovement::vectorToFollowingSocket() const {
    const engine::GameObject* host = followingObject.get();
    return (host ? SocketPoint(*host) : glm::vec2(0.0f)) - Position2D();
}

bool FollowingMovement::inGuardingRadius() const {
    return glm::length(vectorToFollowingSocket()) <= guardingRadius;
}

glm::vec2 FollowingMovement::targetLocation() const {
    const engine::GameObject* host = followingObject.get();
    if (!host || !followingSocket_)
        return setalOffset;
    return SocketPoint(*host) + setalOffset;
}

glm::vec2 FollowingMovement::vectorToTargetLocation() const {
    return targetLocation() - Position2D();
}

float FollowingMovement::normalizedDistanceTotargetLocation() const {
    const float distance = glm::length(vectorToTargetLocation());
    // Without a range every distance is beyond it.
    if (speedProjectiongRange <= 0)
        return distance > 0 ? 1.0f : 0.0f;
    // With a range of 4, a distance of 1 gives 0.25 and anything from 4 upward gives 1.
    return std::clamp(distance / speedProjectiongRange, 0.0f, 1.0f);
}

void FollowingMovement::FixedUpdate() {
    const engine::GameObject* host = followingObject.get();
    if (!host)
        return;
    lastFollowingObjectPosition_ = host->transform().position();
    if (fixedOnSocket) {
        transform().SetPosition(glm::vec3(SocketPoint(*host), 0.0f));
        return;
    }

    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    // With a normalized distance of 0.5, a speedCurve of 2 and a maxSpeed of 8, the limit is 0.25
    // * 8 = 2, unless minimalSpeed is higher.
    float limit = std::max(minimalSpeed,
                           std::pow(normalizedDistanceTotargetLocation(), speedCurve) * maxSpeed);
    // Applied after the minimum, so guardingMaxSpeed wins over minimalSpeed near the socket. The
    // radius is measured from the socket itself, not from the offset target.
    if (inGuardingRadius())
        limit = std::min(limit, guardingMaxSpeed);
    // Speeding up is gradual but slowing down is immediate: a limit below the current speed takes
    // effect in this step.
    currentSpeed = std::min(limit, currentSpeed + acceleration * dt);

    const glm::vec2 target = targetLocation();
    const glm::vec2 toTarget = target - Position2D();
    // A step longer than the remaining way would overshoot, so the object lands on the target and
    // gets its next one.
    if (currentSpeed * dt > glm::length(toTarget)) {
        transform().SetPosition(glm::vec3(target, 0.0f));
        PickRandomSetalOffset();
    } else {
        transform().SetPosition(transform().position() +
                                glm::vec3(Normalized(toTarget) * (currentSpeed * dt), 0.0f));
    }
    glm::vec3 local = transform().localPosition();
    // Depth is reset in local space, which keeps the object in its parent's plane.
    local.z = 0;
    transform().SetLocalPosition(local);
}

} // namespace Vexa
