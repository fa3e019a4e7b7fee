#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

// Plays the fighter body's recoil each time a weapon that names this object as its event
// listener shoots.
class WeaponEventListener : public engine::Behaviour {
    ENGINE_OBJECT(WeaponEventListener)
public:
    // When empty, the animator on this object.
    engine::Ref<engine::Animator> animator;

    // "FighterBodyRecoil" on layer 1, from its start.
    void OnShootProjectiles();
};

} // namespace Vexa
