/*
 * Turns an element's preferred size into the size delta that produces it under the element's
 * anchors.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/data/Reflect.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REFLECT(ContentSizeFitter, Behaviour, r) {
    r.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    r.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit(RectTransform& self, glm::vec2 parentSize) const {
    glm::vec2 delta = self.sizeDelta();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 ? horizontalFit : verticalFit) != FitMode::PreferredSize)
            continue;
        const float span = self.anchorMax()[axis] - self.anchorMin()[axis];
        // Anchors already contribute their span of the parent: with a parent of 400, anchors 0 to
        // 1 and a preferred size of 300, the delta is -100.
        delta[axis] = LayoutUtility::GetPreferredSize(self, axis) - parentSize[axis] * span;
    }
    self.SetDrivenValues(self.anchorMin(), self.anchorMax(), self.anchoredPosition(), delta);
}

} // namespace engine::ui
