/*
 * Answers a shot by playing a recoil animation on the assigned animator, or on this object's own
 * when none is assigned; without either nothing plays.
 */
#include "game/level/WeaponEventListener.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(WeaponEventListener, engine::Behaviour, r) {
    r.Field("animator", &WeaponEventListener::animator);
}

void WeaponEventListener::OnShootProjectiles() {
    engine::Animator* target = animator ? animator.get() : GetComponent<engine::Animator>();
    if (target)
        target->Play("FighterBodyRecoil", 1, 0);
}

} // namespace Vexa
