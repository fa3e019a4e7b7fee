#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class RectTransform;

// Unrestricted: the content goes wherever it is dragged. Elastic: past its bounds it follows the
// pointer ever more reluctantly and springs back when let go (taking about `elasticity`
// seconds). Clamped: it stops at its bounds.
enum class MovementType { Unrestricted, Elastic, Clamped };
ENGINE_ENUM_NAMES(MovementType, Unrestricted, Elastic, Clamped);

// A scroll view: dragging it moves `content` (a child of `viewport`, or of the scroll view
// itself without one) along the enabled axes. Let go, the content keeps its velocity and slows
// down with `decelerationRate` (the share of speed left after one second) when `inertia` is on.
// Bounds: the content's rectangle should cover the viewport; where it is smaller, it is
// treated as the viewport's size around its pivot. Runs on unscaled time, so it scrolls while
// the game is paused.
//
// Normalised positions are 0 … 1 per axis: 0 shows the content's left (bottom) end, 1 its
// right (top) end.
//
// JSON fields: "content", "viewport", "horizontal", "vertical", "movementType",
// "elasticity", "inertia", "decelerationRate".
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_OBJECT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    // The normalised position whenever the content or the bounds moved (once a frame at most).
    Event<glm::vec2> onValueChanged;

    // Canvas units per second of the content's anchored position.
    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 value) { velocity_ = value; }
    void StopMovement() { velocity_ = {0.0f, 0.0f}; }
    bool isDragging() const { return dragging_; }

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // The viewport's rectangle and the content's bounds, both in the viewport's space.
    Rect viewBounds() const;
    Rect contentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    // How far a content `overStretching` units past its bound moves in a view `viewSize` long.
    static float RubberDelta(float overStretching, float viewSize);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* viewRect() const;
    void SetNormalizedPosition(float value, int axis);
    // How far the content must move to be back within bounds after moving by `delta`.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    glm::vec2 LocalPointer(const PointerEventData& eventData) const;

    glm::vec2 velocity_{0.0f, 0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f, 0.0f};
    glm::vec2 contentStart_{0.0f, 0.0f};
    glm::vec2 prevPosition_{0.0f, 0.0f};
    Rect prevViewBounds_;
    Rect prevContentBounds_;
    bool hasPrev_ = false;
};

} // namespace engine::ui
