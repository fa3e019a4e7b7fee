/*
 * Removes the title when its animation event fires; no timer backs this up, so the clip has to
 * carry the event.
 */
#include "game/enemies/BossLogo.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(BossLogo, engine::Behaviour, r) {}
ENGINE_ANIMATION_EVENT(BossLogo, OnAnimationFinished);

void BossLogo::OnAnimationFinished() {
    world().Destroy(&gameObject());
}

} // namespace Vexa
