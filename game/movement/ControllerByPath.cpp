/*
 * Turns firing events into a timed firing state: an event sets the remaining time, replacing what
 * was left, and FixedUpdate counts it down.
 */
#include "game/movement/ControllerByPath.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/level/FiringEvent.h"

namespace Vexa {

ENGINE_REFLECT(ControllerByPath, ControllerBase, r) {}

void ControllerByPath::OnEventTriggered(engine::Component* cmp) {
    if (const auto* firing = cmp ? engine::ComponentCast<FiringEvent>(cmp) : nullptr)
        fireTimeRemain_ = firing->firingDuration;
}

void ControllerByPath::FixedUpdate() {
    const float left = fireTimeRemain_ - static_cast<float>(world().time().fixedDeltaTime);
    fireTimeRemain_ = std::max(left, 0.0f);
    // With 0.05 left and steps of 0.02, two steps fire and the third does not.
    firing_ = left > 0;
}

} // namespace Vexa
