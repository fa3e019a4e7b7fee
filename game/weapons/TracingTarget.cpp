/*
 * Makes an object home in on a target. A fixed step without a target may search for one, among the
 * enemies in a circle or by the player's tag, and then either steers at what it holds or goes to
 * the idle speed. Steer turns the mover and the rotation towards the target and drops it beyond
 * the lost radius, which lets a later step search again.
 */
#include "game/weapons/TracingTarget.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/movement/MovementComponent.h"
#include "game/movement/RotationControl.h"
#include "game/weapons/ProjectileBase.h"

namespace Vexa {

ENGINE_REFLECT(TracingTarget, engine::Behaviour, r) {
    r.Field("desinateAfterReachTarget", &TracingTarget::desinateAfterReachTarget)
        .Field("targetReachThreshold", &TracingTarget::targetReachThreshold, engine::AtLeast(0))
        .Field("tracingTarget", &TracingTarget::tracingTarget)
        .Field("autoSearchTarget", &TracingTarget::autoSearchTarget)
        .Field("traceCount", &TracingTarget::traceCount, engine::AtLeast(0))
        .Field("targetSearchRadius", &TracingTarget::targetSearchRadius, engine::AtLeast(0))
        .Field("targetLostRadius", &TracingTarget::targetLostRadius, engine::AtLeast(0))
        .Field("controlsSpeed", &TracingTarget::controlsSpeed)
        .Field("tracingAccerlation", &TracingTarget::tracingAccerlation)
        .Field("tracingTargetSpeed", &TracingTarget::tracingTargetSpeed)
        .Field("tracingDeccerlation", &TracingTarget::tracingDeccerlation)
        .Field("idleTargetSpeed", &TracingTarget::idleTargetSpeed)
        .Field("targetType", &TracingTarget::targetType)
        .Field("searchInterval", &TracingTarget::searchInterval, engine::AtLeast(0))
        .Field("lastSearchTime", &TracingTarget::lastSearchTime)
        .Field("lookatTarget", &TracingTarget::lookatTarget)
        .Field("tracePlayerAboveMe", &TracingTarget::tracePlayerAboveMe);
}

namespace {

glm::vec2 Position(const engine::GameObject& o) {
    return glm::vec2(o.transform().position());
}

} // namespace

void TracingTarget::Start() {
    // A lost radius inside the search radius would drop targets as soon as they were found. With a
    // search radius of 5 and a lost radius of 3, the latter becomes 5.05.
    if (targetLostRadius.Eval(&gameObject()) < targetSearchRadius.Eval(&gameObject()))
        targetLostRadius = FzFloatExprValue(targetSearchRadius.Eval(&gameObject()) * 1.01f);
}

void TracingTarget::Forget() {
    tracingTarget = nullptr;
    // A time this far back lets the next search start without waiting for searchInterval.
    lastSearchTime = -1000;
}

// The higher tracingPriority wins, then the shorter distance: of priority 1 at 2 units, 3 at 6 and
// 3 at 4, the last is picked. A candidate without a GamePlayObjectBase displaces one that has it
// and is then kept to the end. Null only when there are no candidates.
engine::GameObject* TracingTarget::PickEnemy(const glm::vec2& self) const {
    engine::GameObject* best = nullptr;
    const GamePlayObjectBase* bestBody = nullptr;
    float bestDistance = 0;
    for (engine::Collider2D* collider : candidates_) {
        engine::GameObject& candidate = collider->gameObject();
        const auto* body = candidate.GetComponent<GamePlayObjectBase>();
        const float distance = glm::length(Position(candidate) - self);
        bool better = false;
        if (!best)
            better = true;
        else if (!bestBody)
            better = false;
        else if (!body)
            better = true;
        else if (body->tracingPriority != bestBody->tracingPriority)
            better = body->tracingPriority > bestBody->tracingPriority;
        else
            better = distance < bestDistance;
        if (better) {
            best = &candidate;
            bestBody = body;
            bestDistance = distance;
        }
    }
    return best;
}

void TracingTarget::SearchTarget() {
    engine::World& w = world();
    const glm::vec2 self = Position(gameObject());
    const float radius = targetSearchRadius.Eval(&gameObject());
    if (targetType == TracingProjectileTargetType::Enemy) {
        const engine::Physics2D* physics = engine::Physics2D::Get();
        // Returns before the time is noted below, so a search that meets no enemy does not start a
        // new interval.
        if (!physics || physics->OverlapCircleAll(self, radius, enemyLayers, candidates_) == 0)
            return;
        tracingTarget = PickEnemy(self);
        // Counts against traceCount; once that many enemies are picked, FixedUpdate searches no
        // more.
        ++targetPickedCount_;
    } else if (engine::GameObject* player = w.FindWithTag("Player")) {
        if (glm::length(Position(*player) - self) < radius)
            tracingTarget = player;
    }
    lastSearchTime = static_cast<float>(w.time().time);
}

bool TracingTarget::Steer(const glm::vec2& toTarget) {
    const float distance = glm::length(toTarget);
    if (distance > targetLostRadius.Eval(&gameObject())) {
        tracingTarget = nullptr;
        return false;
    }
    // On top of the target there is no direction to divide out. The old heading stays, and true
    // lets the caller still test for reach.
    if (distance <= 1e-6f)
        return true;
    const glm::vec2 unit = toTarget / distance;
    const glm::vec2 self = Position(gameObject());
    // The destination lies 1000 units out along the line, not on the target, so the object flies
    // on through it.
    if (auto* mover = GetComponent<MovementComponent>())
        mover->destination = glm::vec3(self + unit * 1000.0f, 0.0f);
    // Measured from straight up, counter-clockwise: a target to the right, (1, 0), gives -90 and
    // one straight above gives 0.
    if (lookatTarget)
        if (auto* turn = GetComponent<RotationControl>())
            turn->targetRotation = -glm::degrees(std::atan2(unit.x, unit.y));
    return true;
}

void TracingTarget::FixedUpdate() {
    const engine::GameObject* context = &gameObject();
    // Null leaves speed and acceleration alone, while steering still goes on.
    MovementComponent* mover = controlsSpeed ? GetComponent<MovementComponent>() : nullptr;
    const float now = static_cast<float>(world().time().time);
    if (targetPickedCount_ < traceCount && autoSearchTarget && !tracingTarget.get() &&
        now - lastSearchTime > searchInterval)
        SearchTarget();

    // Read again after the search, so a target just found is steered at in the same step.
    if (const engine::GameObject* target = tracingTarget.get()) {
        const glm::vec2 d = Position(*target) - Position(gameObject());
        // Applies to enemies as well as the player. The target is kept, and heading and speed stay
        // as they were.
        if (!tracePlayerAboveMe && d.y > 0)
            return;
        // Steer runs first, so a target it drops does not count as reached.
        if (Steer(d) && desinateAfterReachTarget && glm::length(d) <= targetReachThreshold)
            if (auto* projectile = GetComponent<ProjectileBase>())
                projectile->Desinate();
        // Also in the step that dropped the target: the idle speed follows from the next one.
        if (mover) {
            mover->SetTargetSpeed(tracingTargetSpeed.Eval(context));
            mover->acceleration = FzFloatExprValue(tracingAccerlation.Eval(context));
        }
        return;
    }
    if (mover) {
        mover->SetTargetSpeed(idleTargetSpeed.Eval(context));
        mover->acceleration = FzFloatExprValue(tracingDeccerlation.Eval(context));
    }
}

} // namespace Vexa
