/*
 * Opens the configured window through the current window manager when its event fires; without a
 * manager nothing happens.
 */
#include "game/ui/UIOpenenr.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/data/Reflect.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(UIOpenenr, engine::Behaviour, r) {
    r.Field("windowName", &UIOpenenr::windowName);
}
ENGINE_ANIMATION_EVENT(UIOpenenr, Open);

void UIOpenenr::Open() {
    if (WindowManager* windows = WindowManager::Current())
        windows->OpenWindow(windowName);
}

} // namespace Vexa
