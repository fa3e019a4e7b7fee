/*
 * Looks up one canvas under the given object and overwrites its world camera, even when one was
 * already set.
 */
#include "game/ui/CanvasCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/core/CurrentCamera.h"

namespace Vexa {

void RenderWithCurrentCamera(engine::GameObject& object) {
    if (auto* canvas = object.GetComponentInChildren<engine::ui::Canvas>(true))
        canvas->worldCamera = CurrentGameCamera();
}

} // namespace Vexa
