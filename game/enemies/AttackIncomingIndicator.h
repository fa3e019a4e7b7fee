#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

class MovementComponent;

// Marks where an incoming attacker will arrive. The attacker that spawned the mark homes in on
// it; every physics step the mark's animator float "progress" is the attacker's distance over
// `maxDistance` (clamped to [0, 1]), and the mark goes once the attacker is gone or inactive.
// JSON fields: incomingProgress, src, maxDistance, animator.
class AttackIncomingIndicator : public engine::Behaviour {
    ENGINE_OBJECT(AttackIncomingIndicator)
public:
    // Template data; nothing reads it.
    float incomingProgress = 0;
    // The attacker's mover.
    engine::Ref<MovementComponent> src;
    float maxDistance = 1;
    engine::Ref<engine::Animator> animator;

    // By the spawner that made this mark: it becomes the attacker, and its homing heads here.
    void OnSpawned(engine::GameObject* spawner);

protected:
    void FixedUpdate() override;
};

} // namespace Vexa
