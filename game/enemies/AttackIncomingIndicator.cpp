/*
 * Ties a mark to the attacker that spawned it: OnSpawned links the two, then each FixedUpdate
 * turns their distance into an animator value or destroys the mark.
 */
#include "game/enemies/AttackIncomingIndicator.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/movement/MovementComponent.h"
#include "game/weapons/TracingTarget.h"

namespace Vexa {

ENGINE_REFLECT(AttackIncomingIndicator, engine::Behaviour, r) {
    r.Field("incomingProgress", &AttackIncomingIndicator::incomingProgress)
        .Field("src", &AttackIncomingIndicator::src)
        .Field("maxDistance", &AttackIncomingIndicator::maxDistance, engine::AtLeast(0).Warn())
        .Field("animator", &AttackIncomingIndicator::animator);
}

void AttackIncomingIndicator::OnSpawned(engine::GameObject* spawner) {
    if (!spawner)
        return;
    // A spawner without a MovementComponent leaves src empty, and the next FixedUpdate then
    // removes the mark.
    src = spawner->GetComponent<MovementComponent>();
    if (auto* homing = spawner->GetComponent<TracingTarget>())
        homing->tracingTarget = &gameObject();
}

void AttackIncomingIndicator::FixedUpdate() {
    const MovementComponent* attacker = src.get();
    // Inactive counts as gone, because an attacker that is switched off rather than destroyed
    // still leaves a valid reference. This comes before the animator check, so a mark without an
    // animator is removed too.
    if (!attacker || !attacker->gameObject().activeInHierarchy()) {
        world().Destroy(&gameObject());
        return;
    }
    engine::Animator* mark = animator.get();
    if (!mark)
        return;
    static const std::int32_t progressId = engine::Animator::StringToHash("progress");
    const float distance = glm::length(transform().position() - attacker->transform().position());
    // A zero range is the limit of the ratio: 1 while the attacker is away, 0 once there.
    const float progress = maxDistance > 0 ? std::clamp(distance / maxDistance, 0.0f, 1.0f)
                                           : (distance > 0 ? 1.0f : 0.0f);
    // With maxDistance 8, a distance of 20 gives 1 and a distance of 2 gives 0.25.
    mark->SetFloat(progressId, progress);
}

} // namespace Vexa
