/*
 * Shows a fraction by moving the upper right anchor of the bar's filled part.
 */
#include "game/ui/BaseProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(BaseProgressBar, engine::Behaviour, r) {
    r.Field("frame", &BaseProgressBar::frame);
}

void BaseProgressBar::SetPercentage(float p) {
    engine::ui::RectTransform* rect = frame.get();
    if (!rect)
        return;
    // NaN is tested first because clamp would hand it back unchanged; 1.3 becomes 1.
    const float filled = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
    if (rect->anchorMax() != glm::vec2(filled, 1.0f))
        rect->SetAnchorMax({filled, 1.0f});
}

} // namespace Vexa
