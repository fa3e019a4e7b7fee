/*
 * Destroys the tip's whole game object, not just this component, when its animation reports the
 * end.
 */
#include "game/ui/TipUI.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(TipUI, engine::Behaviour, r) {}
ENGINE_ANIMATION_EVENT(TipUI, OnAnimationEnd);

void TipUI::OnAnimationEnd() {
    world().Destroy(&gameObject());
}

} // namespace Vexa
