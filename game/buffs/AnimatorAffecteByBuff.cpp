/*
 * The container and the animator are looked up once in Start, and the slot is evaluated anew each
 * physics step, so buffs that come or go need no notification here.
 */
#include "game/buffs/AnimatorAffecteByBuff.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflect.h"
#include "game/buffs/BuffContainer.h"

namespace Vexa {

ENGINE_REFLECT(AnimatorAffecteByBuff, engine::Behaviour, r) {}

void AnimatorAffecteByBuff::Start() {
    buffContainer_ = BuffContainer::GetBuffContainer(&gameObject());
    animator_ = GetComponent<engine::Animator>();
}

void AnimatorAffecteByBuff::FixedUpdate() {
    engine::Animator* animator = animator_.get();
    if (!animator)
        return;
    animator->speed = BuffContainer::Evaluate(buffContainer_.get(), "movespeed", 1.0f);
}

} // namespace Vexa
