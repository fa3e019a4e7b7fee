/*
 * Rebuilds the object's local position from zero every frame and corrects it against the right
 * edge only, so no shift carries over from one frame to the next.
 */
#include "game/control/KeepInScreen.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"

namespace Vexa {

ENGINE_REFLECT(KeepInScreen, engine::Behaviour, r) {
    r.Field("bounds", &KeepInScreen::bounds);
}

void KeepInScreen::Update() {
    // Comes before the box is read, so the overlap is taken from the unshifted place; it is also
    // where the object stays without a camera or box.
    transform().SetLocalPosition(glm::vec3(0.0f));
    const engine::Camera* camera = engine::Camera::main();
    const engine::BoxCollider2D* box = bounds.get();
    if (!camera || !box)
        return;
    const float nearPlane = camera->nearClipPlane;
    const glm::vec3 a = camera->ViewportToWorldPoint({0.0f, 0.0f, nearPlane});
    const glm::vec3 b = camera->ViewportToWorldPoint({1.0f, 1.0f, nearPlane});
    // The larger x is the right edge even when the camera is turned and the corners come out
    // swapped.
    const float viewRight = std::max(a.x, b.x);
    const float boxRight = box->bounds().xMax();
    // With the view ending at 5 and the box at 6.5, local x becomes -1.5.
    if (boxRight > viewRight)
        transform().SetLocalPosition(glm::vec3(viewRight - boxRight, 0.0f, 0.0f));
}

} // namespace Vexa
