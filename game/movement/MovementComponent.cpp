/*
 * Moves an object once per physics step along one of two routes. Without `useRigidBody` the speed
 * first approaches its target, then a masked step towards the aim is computed, and arrival, edge
 * bounces and level scrolling follow in that order before the position is written. With it, speed,
 * destination and the arrival event are left alone, and just the body's force and velocity change.
 * Both routes use the references cached by FindCollaborators and the edges that BounceEdges
 * supplies while bounces remain.
 */
#include "game/movement/MovementComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/buffs/BuffContainer.h"
#include "game/level/LevelInfo.h"
#include "game/movement/MoveSpeedBuff.h"
#include "game/movement/VectorMath.h"

namespace Vexa {

namespace {

// How far ahead a mover that flies along its up axis aims.
constexpr float kForwardAimDistance = 100000.0f;

// Mirrors the heading `n` at each edge that `at` lies on or beyond while `n` points out
// through it; returns the number of edges it was mirrored at.
int ReflectAtEdges(glm::vec2& n, const glm::vec3& at, const engine::Rect& edges) {
    // In a rectangle of positive width an x mirrored at the left edge is not mirrored back at the
    // right one, since `at.x` cannot lie beyond both; the same goes for y. A corner mirrors both
    // axes and returns 2.
    int mirrored = 0;
    const auto mirror = [&](float& component) {
        component = -component;
        ++mirrored;
    };
    if (n.x < 0 && at.x <= edges.xMin())
        mirror(n.x);
    if (n.x > 0 && at.x >= edges.xMax())
        mirror(n.x);
    if (n.y < 0 && at.y <= edges.yMin())
        mirror(n.y);
    if (n.y > 0 && at.y >= edges.yMax())
        mirror(n.y);
    return mirrored;
}

} // namespace

ENGINE_REFLECT(MovementComponent, engine::Behaviour, r) {
    using M = MovementComponent;
    r.Field("destination", &M::destination)
        .Field("speed", &M::speed)
        // A negative rate would drive the speed away from its target without end.
        .Field("acceleration", &M::acceleration, engine::AtLeast(0).Warn())
        .Field("targetSpeed", &M::targetSpeed)
        .Field("forwardByRotation", &M::forwardByRotation)
        .Field("moveWithLevelScrolling", &M::moveWithLevelScrolling)
        .Field("moveWithLevelScrollingPercent", &M::moveWithLevelScrollingPercent)
        .Field("moveMask", &M::moveMask)
        .Field("useRigidBody", &M::useRigidBody)
        .Field("moveWithLevelScrollingForce", &M::moveWithLevelScrollingForce)
        .Field("bounceOnEdge", &M::bounceOnEdge)
        .Field("bounceCount", &M::bounceCount, engine::AtLeast(0).Warn());
}

float MovementComponent::GetTargetSpeed() const {
    // Before the mover is live its container has not been looked up yet.
    const engine::Ref<BuffContainer> container =
        isActiveAndEnabled() ? buffContainer_ : FindMoveSpeedContainer(gameObject());
    return BuffedMoveSpeed(container, targetSpeed.Eval(nullptr));
}

void MovementComponent::SetTargetSpeed(float value) {
    // Replaces whatever expression was there; the buffs still apply on top in GetTargetSpeed.
    targetSpeed = FzFloatExprValue(value);
}

void MovementComponent::OnUnpooled() {
    // Gives a reused object its full allowance of bounces again.
    bouncedCount_ = 0;
}

void MovementComponent::OnEnable() {
    FindCollaborators();
}

void MovementComponent::FindCollaborators() {
    // The buff container may sit on a parent, whose components the stamp does not see: only a
    // root trusts what it found before.
    const engine::GameObject& object = gameObject();
    if (!object.parent() && !collaboratorsStamp_.Stale(object))
        return;
    collaboratorsStamp_.Take(object);
    buffContainer_ = FindMoveSpeedContainer(gameObject());
    body_ = GetComponent<engine::Rigidbody2D>();
}

void MovementComponent::Start() {
    FindCollaborators();
}

std::optional<engine::Rect> MovementComponent::BounceEdges() const {
    // Compared with >= because a corner adds two at once: with bounceCount 3 the counter can go
    // from 2 to 4.
    if (!bounceOnEdge || bouncedCount_ >= bounceCount)
        return std::nullopt;
    const LevelInfo* level = LevelInfo::Find();
    if (!level)
        return std::nullopt;
    const engine::Rect rect = level->PlayableRect();
    if (rect.width <= 0 || rect.height <= 0)
        return std::nullopt;
    return rect;
}

void MovementComponent::FixedUpdate() {
    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    const std::optional<engine::Rect> edges = BounceEdges();
    const glm::vec3 p = transform().position();
    previousPosition_ = p;
    if (useRigidBody) {
        StepRigidBody(edges, dt);
        return;
    }

    ApproachTargetSpeed(dt);
    const glm::vec3 aim =
        forwardByRotation ? p + transform().up() * kForwardAimDistance : destination;
    const glm::vec3 moved = MoveTowards(p, aim, speed * dt);
    // The mask scales the displacement and not the position, so a 0 keeps that coordinate of `p`:
    // a step of (3, 4, 0) under the mask (1, 0, 1) becomes (3, 0, 0).
    glm::vec3 q = p + (moved - p) * moveMask;

    // No positive float is smaller than denorm_min, so this holds just when the distance is
    // exactly zero. It has to come before Bounce, which may move the destination.
    if (glm::length(q - destination) < std::numeric_limits<float>::denorm_min() &&
        !OnDestinationReached.empty())
        OnDestinationReached.Invoke();
    // `q` itself is not pulled back to the edge; the bounce changes the destination and the
    // rotation, so the way back starts with the next step.
    if (edges)
        Bounce(p, q, *edges);
    if (const LevelInfo* level = LevelInfo::Find(); level && moveWithLevelScrolling) {
        q += level->scrollingDelta * moveWithLevelScrollingPercent;
        destination += level->scrollingDelta;
    }

    // The body receives x and y alone; a change of z takes effect just in the branch without a
    // body.
    if (engine::Rigidbody2D* body = body_.get())
        body->MovePosition({q.x, q.y});
    else
        transform().SetPosition(q);
}

void MovementComponent::StepRigidBody(const std::optional<engine::Rect>& edges, float dt) {
    engine::Rigidbody2D* body = body_.get();
    if (!body)
        return;
    const LevelInfo* level = LevelInfo::Find();
    // Dividing the step's scrolling distance by dt turns it into a velocity, and the dt test keeps
    // that division away from zero.
    if (level && moveWithLevelScrolling && dt > 0) {
        const glm::vec3 push = moveWithLevelScrollingForce * moveWithLevelScrollingPercent *
                               (level->scrollingDelta / dt);
        body->AddForce({push.x, push.y});
    }
    if (edges) {
        // The counter is not advanced here: a body keeps bouncing as long as any bounce is left.
        const glm::vec2 velocity = body->velocity();
        // Direction and length are split so that the reflection keeps the speed. A velocity not
        // longer than kNormalizeEpsilon gives a zero heading and is therefore set to zero.
        glm::vec2 n = Normalized(velocity);
        ReflectAtEdges(n, transform().position(), *edges);
        body->SetVelocity(n * glm::length(velocity));
    }
}

void MovementComponent::ApproachTargetSpeed(float dt) {
    const float target = GetTargetSpeed();
    const float rate = acceleration.Eval(nullptr);
    // The limits stop the speed at the target instead of past it: 9 with target 10, rate 60 and dt
    // 0.02 gives min(10, 10.2) = 10.
    if (speed > target)
        speed = std::max(target, speed - rate * dt);
    else if (speed < target)
        speed = std::min(target, speed + rate * dt);
    if (speed < 0)
        speed = 0;
}

void MovementComponent::Bounce(const glm::vec3& p, const glm::vec3& q, const engine::Rect& edges) {
    // The destination is rebuilt at its old distance from `p` along the mirrored heading. With p
    // (9, 0), destination (19, 0) and `q` on the right edge at x = 10, the heading (1, 0) becomes
    // (-1, 0) and the destination (-1, 0).
    const glm::vec3 d = destination - p;
    const float reach = glm::length(d);
    const glm::vec3 u = Normalized(d);
    glm::vec2 heading{u.x, u.y};
    const int bounces = ReflectAtEdges(heading, q, edges);
    bouncedCount_ += bounces;
    destination = p + glm::vec3(heading, u.z) * reach;
    // atan2 measures from the x axis while the object's forward is its up axis, hence the -90: a
    // heading of (0, 1) gives 90 - 90 = 0 degrees.
    if (bounces > 0)
        transform().SetEulerZ(std::atan2(heading.y, heading.x) * kDegreesPerRadian - 90);
}

} // namespace Vexa
