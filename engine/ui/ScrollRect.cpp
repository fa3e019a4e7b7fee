/*
 * Moves a content rectangle under a view in response to drags, and keeps it moving after release.
 * The drag handlers place the content directly, measured from where pointer and content stood at
 * the start of the drag. LateUpdate then runs the spring, the coasting and the clamp while nobody
 * drags, or derives a velocity from the content's movement while somebody does. Both paths rely on
 * CalculateOffset, which compares view and content bounds in the view's local space. The values
 * remembered at the end of LateUpdate serve both the velocity estimate and the change
 * notification.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REFLECT(ScrollRect, Behaviour, r) {
    r.Field("content", &ScrollRect::content);
    r.Field("viewport", &ScrollRect::viewport);
    r.Field("horizontal", &ScrollRect::horizontal);
    r.Field("vertical", &ScrollRect::vertical);
    r.Field("movementType", &ScrollRect::movementType);
    r.Field("elasticity", &ScrollRect::elasticity, AtLeast(0).Warn());
    r.Field("inertia", &ScrollRect::inertia);
    r.Field("decelerationRate", &ScrollRect::decelerationRate, InRange(0, 1).Warn());
}

namespace {

// A critically damped spring towards `target`, as a smooth follow of a moving value.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when `elasticity` is 0; the spring then arrives almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // No overshoot.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0.0f;
    }
    return output;
}

} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get())
        return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::viewBounds() const {
    const RectTransform* view = viewRect();
    return view ? view->rect() : Rect();
}

Rect ScrollRect::contentBounds() const {
    const RectTransform* view = viewRect();
    const RectTransform* c = content.get();
    if (!view || !c)
        return {};
    // Starts inside out, so the first corner sets both ends.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    const Transform& viewTransform = view->transform();
    // All four corners are taken into the view's space, so rotated or scaled content yields the
    // axis-aligned box around it.
    for (const glm::vec3& corner : c->GetWorldCorners()) {
        const glm::vec2 p(viewTransform.InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 size = hi - lo;
    glm::vec2 centre = (lo + hi) * 0.5f;
    // Content smaller than the view counts as the view's size, grown around its pivot.
    const Rect v = viewBounds();
    const glm::vec2 excess = v.size() - size;
    const glm::vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0) {
            // Shifts the centre so that the pivot keeps its place. Content spanning 0 to 100 in a
            // view 300 long, pivot 1: excess 200 moves the centre from 50 to -50, giving -200 to
            // 100, with the upper edge unmoved.
            centre[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = v.size()[axis];
        }
    return Rect(centre - size * 0.5f, size);
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f, 0.0f};
    if (movementType == MovementType::Unrestricted)
        return offset;
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    const glm::vec2 min = bounds.min() + delta;
    const glm::vec2 max = bounds.max() + delta;
    if (horizontal) {
        const float minOffset = view.xMin() - min.x;
        const float maxOffset = view.xMax() - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = view.yMin() - min.y;
        const float maxOffset = view.yMax() - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Grows ever more slowly and stays below `viewSize`, keeping the sign of the stretch: in a view of
// 300, a stretch of 40 gives about 20.5 and one of 300 about 106.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Disabled axes keep their current coordinate, so callers may compute both axes without checking
// the flags.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.get();
    if (!c)
        return;
    const glm::vec2 current = c->anchoredPosition();
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position != current)
        c->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::LocalPointer(const PointerEventData& eventData) const {
    const RectTransform* view = viewRect();
    return view ? RectTransformUtility::ScreenPointToLocalPointInRectangle(
                      *view, eventData.position, eventData.pressEventCamera())
                : eventData.position;
}

// Pressing stops coasting content at once, before the pointer has moved far enough to be a drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    if (isActiveAndEnabled())
        velocity_ = {0.0f, 0.0f};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content)
        return;
    // Both starting points are kept so that OnDrag can work from the total movement; adding up
    // single steps would let the content drift from the pointer once the bounds hold it back.
    pointerStart_ = LocalPointer(eventData);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !isActiveAndEnabled() || !content)
        return;
    const glm::vec2 delta = LocalPointer(eventData) - pointerStart_;
    glm::vec2 position = contentStart_ + delta;
    // The bounds describe where the content is now, so the delta passed is the step from its
    // current position, not the whole drag.
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const glm::vec2 view = viewBounds().size();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0)
                position[axis] -= RubberDelta(offset[axis], view[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnEnable() {
    // The first LateUpdate after enabling only records its values, so enabling alone raises no
    // onValueChanged.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0.0f, 0.0f};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c)
        return;
    const float dt = static_cast<float>(world().time().unscaledDeltaTime);
    const glm::vec2 offset = CalculateOffset({0.0f, 0.0f});
    if (dt > 0 && !dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring comes before the inertia test, so content out of bounds returns even with
            // `inertia` off.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                // Zeroing a slow speed doesn't end the return: while the offset is nonzero the
                // spring runs again next frame, from rest.
                velocity_[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // Raising the rate to the power of dt makes the slowdown independent of frame
                // rate: at 0.135, a speed of 1000 falls to about 367 after half a second and 135
                // after one. The cutoff below ends a decay that would otherwise trail on.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.0f)
                    velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Must run before prevPosition_ is renewed below. The blend (16% at dt = 0.016, all of it
        // from 0.1 s) smooths out jerky pointer steps, and holding still before letting go makes
        // the velocity fade.
        const glm::vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (fresh - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    const Rect view = viewBounds(), bounds = contentBounds();
    if (!hasPrev_ || view != prevViewBounds_ || bounds != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        if (hasPrev_)
            onValueChanged.Invoke(normalizedPosition());
        // These bounds were read before the handlers ran, so a handler that moves the content
        // causes another notification next frame.
        prevViewBounds_ = view;
        prevContentBounds_ = bounds;
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
    }
}

// View 0 to 300 over content -50 to 450 hides 200, giving 50 / 200 = 0.25. The result isn't
// clamped, so an elastic stretch can leave 0 to 1. With nothing hidden there is no ratio to take,
// and the answer is 0 or 1.
glm::vec2 ScrollRect::normalizedPosition() const {
    const Rect view = viewBounds(), bounds = contentBounds();
    glm::vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.size()[axis] - view.size()[axis];
        if (hidden <= 0.001f)
            out[axis] = view.min()[axis] > bounds.min()[axis] ? 1.0f : 0.0f;
        else
            out[axis] = (view.min()[axis] - bounds.min()[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// Solves normalizedPosition for the content's lower edge: with view 0 to 300, content -50 to 450
// and value 1, that edge belongs at -200, a move of -150. Writes the position directly, so it also
// works on an axis closed to dragging, and stops that axis so that coasting doesn't carry it away
// again.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c)
        return;
    const Rect view = viewBounds(), bounds = contentBounds();
    const float hidden = bounds.size()[axis] - view.size()[axis];
    const float wantedMin = view.min()[axis] - value * hidden;
    const float move = wantedMin - bounds.min()[axis];
    if (std::abs(move) <= 0.01f)
        return;
    glm::vec2 position = c->anchoredPosition();
    position[axis] += move;
    c->SetAnchoredPosition(position);
    velocity_[axis] = 0.0f;
}

} // namespace engine::ui
