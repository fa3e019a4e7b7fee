/*
 * Resizes an element to a width-to-height ratio by rewriting its anchors, position and size delta.
 * Fit reads the current values, changes those the mode governs, and hands all four back in one
 * call.
 */
#include "engine/ui/RatioFitter.h"

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REFLECT(RatioFitter, Behaviour, r) {
    r.Field("ratioMode", &RatioFitter::ratioMode);
    r.Field("ratio", &RatioFitter::ratio, Above(0).Warn());
}

void RatioFitter::Fit(RectTransform& self, glm::vec2 parentSize) const {
    // Written as a negation so that a NaN ratio is turned away along with zero and negative ones,
    // before the divisions below.
    if (ratioMode == RatioMode::None || !(ratio > 0))
        return;
    glm::vec2 min = self.anchorMin(), max = self.anchorMax();
    glm::vec2 at = self.anchoredPosition(), delta = self.sizeDelta();
    const glm::vec2 size = parentSize * (max - min) + delta;
    // The size delta that gives the element `length` on `axis` with the current anchors.
    const auto deltaFor = [&](float length, int axis) {
        return length - parentSize[axis] * (max[axis] - min[axis]);
    };
    switch (ratioMode) {
    case RatioMode::WidthControlsHeight:
        delta.y = deltaFor(size.x / ratio, 1);
        break;
    case RatioMode::HeightControlsWidth:
        delta.x = deltaFor(size.y * ratio, 0);
        break;
    case RatioMode::FitInParent:
    case RatioMode::EnvelopeParent: {
        min = {0.0f, 0.0f};
        max = {1.0f, 1.0f};
        at = {0.0f, 0.0f};
        delta = {0.0f, 0.0f};
        const bool parentWider = parentSize.y * ratio < parentSize.x;
        // True when the width follows the parent and the height is derived. For a 200 by 100
        // parent and ratio 1, FitInParent takes the else branch: delta.x = 100 - 200 = -100, a 100
        // by 100 element. EnvelopeParent sets delta.y = 200 - 100 = 100, giving 200 by 200.
        if (parentWider != (ratioMode == RatioMode::FitInParent))
            delta.y = deltaFor(parentSize.x / ratio, 1);
        else
            delta.x = deltaFor(parentSize.y * ratio, 0);
        break;
    }
    case RatioMode::None:
        break;
    }
    self.SetDrivenValues(min, max, at, delta);
}

} // namespace engine::ui
