/*
 * Forwards the click, registered as an animation event, to PausePage::Open, which decides whether
 * the page may open.
 */
#include "game/ui/PauseButton.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/data/Reflect.h"
#include "game/ui/PausePage.h"

namespace Vexa {

ENGINE_REFLECT(PauseButton, engine::Behaviour, r) {}

ENGINE_ANIMATION_EVENT(PauseButton, ShowPausePage);

void PauseButton::ShowPausePage() {
    PausePage::Open();
}

} // namespace Vexa
