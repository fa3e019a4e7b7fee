/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and writes the pivot's
 * place into the Transform. LocalPositionIn holds the arithmetic, Drive writes its result, and
 * ApplyBelow repeats both down the tree. Setters that can change the size or the pivot go through
 * ApplyTree, because the children then move too. rect() is not cached: it is worked out from the
 * parent's rectangle, climbing until an ancestor has no RectTransform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

ENGINE_REFLECT(RectTransform, Component, r) {
    r.Field("anchorMin", &RectTransform::anchorMin_);
    r.Field("anchorMax", &RectTransform::anchorMax_);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    r.Field("sizeDelta", &RectTransform::sizeDelta_);
    r.Field("pivot", &RectTransform::pivot_);
}

// Hands each child's rectangle down, so that no level has to climb back up through rect(). The
// walk goes on whether or not Drive moved the child, since its size may have changed while its
// pivot stayed put.
void RectTransform::ApplyBelow(const GameObject& object, const Rect& rect) {
    for (const auto& child : object.children()) {
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) {
            // An object without a RectTransform counts as a zero rectangle, as in parentRect(),
            // but elements below it are still placed.
            ApplyBelow(*child, Rect());
            continue;
        }
        Rect own;
        rt->LocalPositionIn(rect, &own);
        rt->Drive(rect);
        ApplyBelow(*child, own);
    }
}

// Values loaded through the reflected fields bypass the setters, so the Transform is brought in
// line here.
void RectTransform::Awake() {
    ApplyTree();
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    anchorMin_ = value;
    ApplyTree();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    anchorMax_ = value;
    ApplyTree();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    anchoredPosition_ = value;
    // The size is unchanged, so nothing below moves relative to this element.
    if (gameObjectOrNull())
        Drive(parentRect());
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    sizeDelta_ = value;
    ApplyTree();
}

void RectTransform::SetPivot(glm::vec2 value) {
    pivot_ = value;
    ApplyTree();
}

// Moves the lower-left corner and leaves the upper-right one alone. With pivot 0.5, size delta 100
// and position 0, raising offsetMin from -50 to -30 gives size delta 80 and position 10, so
// offsetMax stays 50.
void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (1.0f - pivot_);
    ApplyTree();
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMax();
    sizeDelta_ += offset;
    // The shift is scaled by the pivot so that offsetMin stays the same.
    anchoredPosition_ += offset * pivot_;
    ApplyTree();
}

RectTransform* RectTransform::parentRectTransform() const {
    const GameObject* object = gameObjectOrNull();
    const GameObject* parent = object ? object->parent() : nullptr;
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : Rect();
}

// On an axis where the parent runs from -100 to 100, anchors 0 and 1, pivot 0.5 and size delta -20
// give a size of 180, an own rectangle from -90 to 90 and a position of 0.
glm::vec2 RectTransform::LocalPositionIn(const Rect& parent, Rect* own) const {
    const glm::vec2 lo = parent.min() + anchorMin_ * parent.size();
    const glm::vec2 hi = parent.min() + anchorMax_ * parent.size();
    const glm::vec2 size = hi - lo + sizeDelta_;
    if (own)
        *own = Rect(-pivot_ * size, size);
    return lo + (hi - lo) * pivot_ + anchoredPosition_;
}

Rect RectTransform::rect() const {
    Rect own;
    LocalPositionIn(parentRect(), &own);
    return own;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int a = axis == RectAxis::Horizontal ? 0 : 1;
    const glm::vec2 parentSize = parentRect().size();
    glm::vec2 delta = sizeDelta_;
    // The anchors' span is taken off: in a parent 200 wide with anchors 0 and 1, a size of 150
    // needs a delta of -50.
    delta[a] = size - parentSize[a] * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int a = edge == RectEdge::Left || edge == RectEdge::Right ? 0 : 1;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[a] = anchor;
    anchorMax_[a] = anchor;
    sizeDelta_[a] = size;
    // The position is measured to the pivot, hence the pivot's share of the size. From the right
    // edge, inset 10, size 50 and pivot 0.5 give -35.
    anchoredPosition_[a] = fromEnd ? -inset - size * (1.0f - pivot_[a]) : inset + size * pivot_[a];
    ApplyTree();
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.xMin(), r.yMin(), 0), glm::vec3(r.xMin(), r.yMax(), 0),
            glm::vec3(r.xMax(), r.yMax(), 0), glm::vec3(r.xMax(), r.yMin(), 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    const glm::mat4& m = transform().localToWorldMatrix();
    for (glm::vec3& c : corners)
        c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

bool RectTransform::IsCanvasRoot() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas();
}

// The Transform of a root canvas is not written from here. False means only that nothing was
// written, be it for that reason, for want of an object or because the position already matched.
bool RectTransform::Drive(const Rect& parent) {
    if (!gameObjectOrNull() || IsCanvasRoot())
        return false;
    const glm::vec2 p = LocalPositionIn(parent);
    Transform& t = transform();
    const glm::vec3& current = t.localPosition();
    if (current.x == p.x && current.y == p.y)
        return false;
    t.SetLocalPosition({p.x, p.y, current.z});
    return true;
}

void RectTransform::ForceUpdateRectTransforms() {
    if (!gameObjectOrNull())
        return;
    Rect own;
    const Rect parent = parentRect();
    LocalPositionIn(parent, &own);
    Drive(parent);
    ApplyBelow(gameObject(), own);
}

void RectTransform::ApplyTree() {
    ForceUpdateRectTransforms();
}

// The pivot is not among the driven values, so anchoredPosition must suit the pivot the element
// already has.
void RectTransform::SetDrivenValues(glm::vec2 anchorMin, glm::vec2 anchorMax,
                                    glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
}

// --- RectTransformUtility ---------------------------------------------------------------------

glm::vec3 RectTransformUtility::ScreenPointToWorldPoint(const RectTransform& rect,
                                                        glm::vec2 screenPoint,
                                                        const Camera* camera) {
    const float z = rect.transform().position().z;
    if (!camera)
        return {screenPoint, z};
    // Orthographic: every depth maps the point to the same x and y; the element's plane
    // gives z.
    glm::vec3 world = camera->ScreenToWorldPoint({screenPoint, 0.0f});
    world.z = z;
    return world;
}

glm::vec2 RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                   glm::vec2 screenPoint,
                                                                   const Camera* camera) {
    return glm::vec2(
        rect.transform().InverseTransformPoint(ScreenPointToWorldPoint(rect, screenPoint, camera)));
}

// The test runs in the element's own space, so scaling it or turning it in its plane is accounted
// for. Points exactly on an edge count as inside.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        glm::vec2 screenPoint,
                                                        const Camera* camera) {
    const glm::vec2 local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    const Rect r = rect.rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera,
                                                   const glm::vec3& worldPoint) {
    if (!camera)
        return glm::vec2(worldPoint);
    return glm::vec2(camera->WorldToScreenPoint(worldPoint));
}

} // namespace engine::ui
