/*
 * Finds the child nearest the viewport's middle each frame and shifts the content until that child
 * is centred. The drag handlers just set flags; LateUpdate does the moving, using the signed
 * distance that Nearest measures. It runs at a late execution order because it corrects the
 * position the scroll view has already set.
 */
#include "examples/ui_showcase/ScrollSnap.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

// After the scroll view has moved the content for the frame.
ENGINE_REFLECT(ScrollSnap, Behaviour, r) {
    r.Field("snapSpeed", &ScrollSnap::snapSpeed);
    r.Field("easing", &ScrollSnap::easing);
    r.ExecutionOrder(100);
}

void ScrollSnap::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    snapping_ = false;
    // Clearing this makes a release end in onSnapped again, even when the same child comes back to
    // rest.
    settled_ = false;
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

int ScrollSnap::Nearest(const ScrollRect& scroll, float& distance) const {
    const RectTransform* content = scroll.content.get();
    const RectTransform* view =
        scroll.viewport ? scroll.viewport.get() : scroll.GetComponent<RectTransform>();
    if (!content || !view)
        return -1;
    const float middle = view->rect().center().x;
    const Transform& viewTransform = view->transform();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    int index = 0;
    for (const auto& child : content->gameObject().children()) {
        const RectTransform* rt = child->GetComponent<RectTransform>();
        // Skipped children take no index, so the result counts active children with a
        // RectTransform and can differ from the position in children().
        if (!child->activeSelf() || !rt)
            continue;
        const glm::vec3 centre =
            rt->transform().TransformPoint(glm::vec3(rt->rect().center(), 0.0f));
        // Measured in the viewport's space and signed: positive means right of the middle, so
        // subtracting it from the content's x centres the child.
        const float x = viewTransform.InverseTransformPoint(centre).x - middle;
        // The strict comparison keeps the earlier of two equally near children.
        if (std::abs(x) < std::abs(bestDistance)) {
            bestDistance = x;
            best = index;
        }
        ++index;
    }
    distance = bestDistance;
    return best;
}

void ScrollSnap::LateUpdate() {
    ScrollRect* scroll = GetComponent<ScrollRect>();
    if (!scroll || !scroll->content)
        return;
    float distance = 0;
    centered_ = Nearest(*scroll, distance);
    if (centered_ < 0 || dragging_)
        return;
    if (settled_ && std::abs(distance) < 0.5f)
        return;
    // Speed matters just for starting a snap; one under way carries on until it settles or a drag
    // begins.
    if (!snapping_ && std::abs(scroll->velocity().x) > snapSpeed)
        return;
    snapping_ = true;
    // Leftover scroll velocity would otherwise keep moving the content against the easing.
    scroll->StopMovement();
    RectTransform& content = *scroll->content;
    const float dt = static_cast<float>(world().time().unscaledDeltaTime);
    // Makes the easing independent of frame rate: at easing 0.5 a 0.1 s frame covers 0.5 of the
    // distance, and two 0.05 s frames cover about 0.29 of what remains each, again 0.5 in total.
    const float share = 1.0f - std::pow(1.0f - std::clamp(easing, 0.0f, 0.999f), dt * 10.0f);
    glm::vec2 position = content.anchoredPosition();
    // Easing alone only approaches the target, so the last half unit is closed in one step.
    if (std::abs(distance) < 0.5f) {
        position.x -= distance;
        content.SetAnchoredPosition(position);
        snapping_ = false;
        settled_ = true;
        onSnapped.Invoke(centered_);
        return;
    }
    position.x -= distance * share;
    content.SetAnchoredPosition(position);
}

} // namespace engine::ui
