#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/log/EnumNames.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class RectAxis { Horizontal, Vertical };
ENGINE_ENUM_NAMES(RectAxis, Horizontal, Vertical);
enum class RectEdge { Left, Right, Top, Bottom };
ENGINE_ENUM_NAMES(RectEdge, Left, Right, Top, Bottom);

// The rectangle of a UI element, placed relative to its parent's rectangle. The anchors are
// fractions of the parent's rectangle (equal anchors pin a point, spread anchors stretch);
// `sizeDelta` is the size beyond the anchors' span and `anchoredPosition` is the pivot's offset
// from its anchor reference point. It drives the object's Transform: the local position's x and
// y follow from these values every time one changes (and at every canvas layout), while z,
// rotation and scale stay free, so animations may still scale, turn or push an element.
//
// Units are canvas units (reference pixels of the canvas scaler). The element's rectangle is
// given in its own space, relative to its pivot.
//
// JSON fields: "anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot".
class RectTransform final : public Component {
    ENGINE_OBJECT(RectTransform)
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 pivot() const { return pivot_; }
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    // The rectangle keeps its anchored position, so it moves around the new pivot.
    void SetPivot(glm::vec2 value);

    // Edges relative to the anchors: the lower-left corner's offset from anchorMin and the
    // upper-right corner's offset from anchorMax.
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (1.0f - pivot_); }
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    // The parent's rectangle (zero size when the parent is no UI element).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Keeps the anchors and gives the rectangle this size on one axis.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Pins the rectangle `inset` from one edge of the parent, `size` across.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Corners in the order lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // Where the pivot sits in the parent's space for a parent rectangle of `parent`; the
    // rectangle this element then has comes back in `own`.
    glm::vec2 LocalPositionIn(const Rect& parent, Rect* own = nullptr) const;
    // Pushes the pose into the Transform, for this element and every element below it.
    void ForceUpdateRectTransforms();
    // For layout controllers, which run inside the canvas's layout pass: sets the values
    // without re-placing anything (the pass places this element and its children next).
    void SetDrivenValues(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition,
                         glm::vec2 sizeDelta);
    // Writes the local position for a parent rectangle; true when it moved.
    bool Drive(const Rect& parent);

private:
    void Awake() override;
    void ApplyTree();
    // Re-places every UI element below `object`, whose rectangle is `rect`.
    static void ApplyBelow(const GameObject& object, const Rect& rect);
    bool IsCanvasRoot() const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 pivot_{0.5f, 0.5f};
};

// Conversions between screen points (pixels from the bottom left, as cameras and pointer
// events give them) and the planes of UI elements. `camera` is the canvas's event camera: null
// for an overlay canvas, whose world space is the screen itself.
class RectTransformUtility {
public:
    static glm::vec3 ScreenPointToWorldPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                             const Camera* camera);
    static glm::vec2 ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                        glm::vec2 screenPoint,
                                                        const Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                             const Camera* camera);
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint);
};

} // namespace engine::ui
