/*
 * Derives one side of a UI element from the other, or both from the parent, so that width divided
 * by height equals `aspectRatio`. Fit works on copies of the anchors, position and size delta,
 * then writes them back together as driven values.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REFLECT(AspectRatioFitter, Behaviour, r) {
    r.Field("aspectMode", &AspectRatioFitter::aspectMode);
    r.Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

void AspectRatioFitter::Fit(RectTransform& self, glm::vec2 parentSize) const {
    // Written as a negation so that a NaN ratio is refused along with zero and negative ones.
    if (aspectMode == AspectMode::None || !(aspectRatio > 0))
        return;
    glm::vec2 min = self.anchorMin(), max = self.anchorMax();
    glm::vec2 at = self.anchoredPosition(), delta = self.sizeDelta();
    const glm::vec2 size = parentSize * (max - min) + delta;
    // The size delta that gives the element `length` on `axis` with the current anchors.
    const auto deltaFor = [&](float length, int axis) {
        return length - parentSize[axis] * (max[axis] - min[axis]);
    };
    switch (aspectMode) {
    case AspectMode::WidthControlsHeight:
        delta.y = deltaFor(size.x / aspectRatio, 1);
        break;
    case AspectMode::HeightControlsWidth:
        delta.x = deltaFor(size.y * aspectRatio, 0);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        min = {0.0f, 0.0f};
        max = {1.0f, 1.0f};
        at = {0.0f, 0.0f};
        delta = {0.0f, 0.0f};
        const bool parentWider = parentSize.y * aspectRatio < parentSize.x;
        // With a 400x300 parent and ratio 2, `parentWider` is false (600 < 400 fails). Fitting
        // sets delta.y to 200 - 300 = -100, giving 400x200; enveloping sets delta.x to 600 - 400 =
        // 200, giving 600x300.
        if (parentWider != (aspectMode == AspectMode::FitInParent))
            delta.y = deltaFor(parentSize.x / aspectRatio, 1);
        else
            delta.x = deltaFor(parentSize.y * aspectRatio, 0);
        break;
    }
    case AspectMode::None:
        break;
    }
    self.SetDrivenValues(min, max, at, delta);
}

} // namespace engine::ui
