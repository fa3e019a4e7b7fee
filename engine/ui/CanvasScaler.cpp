/*
 * Turns a screen size into the pixels per canvas unit that a root canvas applies when it places
 * itself, with 1 as the fallback for sizes or factors that are not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"

namespace engine::ui {

ENGINE_REFLECT(CanvasScaler, Behaviour, r) {
    r.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    r.Field("scaleFactor", &CanvasScaler::scaleFactor, Above(0).Warn());
    r.Field("referenceResolution", &CanvasScaler::referenceResolution, Above(0).Warn());
    r.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    r.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, InRange(0, 1).Warn());
}

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 ||
        screenSize.y <= 0)
        return 1.0f;
    const float sx = screenSize.x / referenceResolution.x;
    const float sy = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
    // A 1080 × 2400 screen with a 1080 × 1920 reference gives ratios 1 and 1.25: Expand takes 1,
    // Shrink 1.25.
    case ScreenMatchMode::Expand:
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending the logarithms makes a 2× wider and 2× shorter screen meet in the middle.
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 at t = 0.5 give logarithms 1 and -1, so 2^0 = 1; a plain average would give
    // 1.25.
    return std::exp2(std::log2(sx) * (1.0f - t) + std::log2(sy) * t);
}

} // namespace engine::ui
