/*
 * Maps the target into a square from -1 to 1 around the screen's centre, hides the mark if the
 * target is inside, and otherwise projects it onto the border and back into the world.
 */
#include "game/enemies/ScreenEdgeIndicator.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/Renderer.h"
#include "game/core/CurrentCamera.h"

namespace Vexa {

ENGINE_REFLECT(ScreenEdgeIndicator, engine::Behaviour, r) {
    r.Field("indicatingTarget", &ScreenEdgeIndicator::indicatingTarget)
        .Field("fixRotation", &ScreenEdgeIndicator::fixRotation)
        .Field("camera", &ScreenEdgeIndicator::camera);
}

glm::vec2 ScreenEdgePoint(glm::vec2 p) {
    // The point must not be the centre, which has no direction; Update only passes points outside
    // the square.
    const glm::vec2 v = glm::normalize(p);
    if (v.y == 0)
        return {std::copysign(1.0f, v.x), 0.0f};
    // The larger axis decides which side is hit: (3, 1.5) leaves on the right at (1, 0.5), and (1,
    // -4) at the bottom at (0.25, -1).
    if (std::abs(v.x / v.y) > 1)
        return std::copysign(1.0f, v.x) * glm::vec2(1.0f, v.y / v.x);
    return std::copysign(1.0f, v.y) * glm::vec2(v.x / v.y, 1.0f);
}

void ScreenEdgeIndicator::ShowRenderer(bool shown) {
    if (auto* renderer = GetComponent<engine::Renderer>())
        renderer->SetEnabled(shown);
}

void ScreenEdgeIndicator::Update() {
    if (!camera)
        camera = CurrentGameCamera();
    const engine::Camera* view = camera.get();
    const engine::GameObject* target = indicatingTarget.get();
    if (!view || !target)
        return;
    const glm::vec3 targetPosition = target->transform().position();
    const glm::vec2 p = glm::vec2(view->WorldToViewportPoint(targetPosition)) * 2.0f - 1.0f;
    if (std::abs(p.x) <= 1 && std::abs(p.y) <= 1) {
        ShowRenderer(false);
        return;
    }
    ShowRenderer(true);
    // Back to viewport range: (1, 0.5) becomes (1, 0.75).
    const glm::vec2 edge = (ScreenEdgePoint(p) + 1.0f) * 0.5f;
    const glm::vec3 at = view->ViewportToWorldPoint({edge, 0.0f});
    const float z = transform().position().z;
    transform().SetPosition({at.x, at.y, z});
    if (fixRotation)
        return;
    // A target straight to the right gives atan2(-1, 0), a turn of -90 degrees.
    const glm::vec2 towards = glm::vec2(targetPosition) - glm::vec2(at);
    // The up axis (−sin θ, cos θ) along `towards`.
    transform().SetEulerZ(glm::degrees(std::atan2(-towards.x, towards.y)));
}

} // namespace Vexa
