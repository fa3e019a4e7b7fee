/*
 * Slides a UI element by setting its anchored position from the total unscaled time. Nothing is
 * accumulated between updates, so uneven frames add no error.
 */
#include "game/effects/ParallaxDrift.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace Vexa {

ENGINE_REFLECT(ParallaxDrift, engine::Behaviour, r) {
    r.Field("speed", &ParallaxDrift::speed);
}

glm::vec2 ParallaxDrift::Offset(float seconds, glm::vec2 speed, glm::vec2 size) {
    glm::vec2 offset{0.0f};
    // fmod keeps the sign of the distance: -12 for 30 s is -360, which at size 100 gives -60. An
    // axis without size stays at 0.
    for (int axis = 0; axis < 2; ++axis)
        if (size[axis] > 0.0f)
            offset[axis] = std::fmod(speed[axis] * seconds, size[axis]);
    return offset;
}

void ParallaxDrift::Update() {
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect)
        return;
    const engine::Rect area = rect->rect();
    rect->SetAnchoredPosition(
        Offset(engine::Time::unscaledTime(), speed, {area.width, area.height}));
}

} // namespace Vexa
