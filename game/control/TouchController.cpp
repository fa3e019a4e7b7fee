/*
 * Moves its object once per fixed step by an axis part and a finger part, added up and written
 * with a single SetPosition.
 */
#include "game/control/TouchController.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"

namespace Vexa {

ENGINE_REFLECT(TouchController, engine::Behaviour, r) {}

namespace {
constexpr float kAxisSpeed = 4;
} // namespace

void TouchController::Start() {
    engine::Input::SetMultiTouchEnabled(true);
}

void TouchController::FixedUpdate() {
    using engine::Input;
    const glm::vec3 axes(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"), 0.0f);
    // A resting stick has no direction (normalising it would give NaN).
    MoveDirection = glm::length(axes) > 0 ? glm::normalize(axes) : glm::vec3(0.0f);
    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    // The direction has length 1 for any tilt, so a slight push moves as fast as a full one: with
    // a step of 0.02 seconds, 4 × 0.02 = 0.08 units.
    glm::vec3 at = transform().position() + MoveDirection * (kAxisSpeed * dt);
    if (Input::touchCount() > 0) {
        // Already a distance rather than a speed, so it is not multiplied by dt.
        const glm::vec2 delta = Input::GetTouch(0).deltaPosition;
        at += glm::vec3(delta, 0.0f);
    }
    transform().SetPosition(at);
}

} // namespace Vexa
