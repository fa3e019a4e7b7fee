#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class ScrollRect;

// Snaps a horizontal scroll view so that one child of its content sits in the middle of the
// viewport: once the strip is let go and has slowed below `snapSpeed` (canvas units per
// second), it eases to the nearest child, `easing` of the remaining way per tenth of a second.
// Put it next to the ScrollRect.
//
// JSON fields: "snapSpeed", "easing".
class ScrollSnap final : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
    ENGINE_OBJECT(ScrollSnap)
public:
    float snapSpeed = 300.0f;
    float easing = 0.5f;

    // The child nearest the middle, -1 without children.
    int centeredIndex() const { return centered_; }
    bool snapping() const { return snapping_; }
    // With the index of the child that came to rest in the middle.
    Event<int> onSnapped;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    void LateUpdate() override;
    // The child nearest the viewport's middle and how far its centre is from it.
    int Nearest(const ScrollRect& scroll, float& distance) const;

    bool dragging_ = false;
    bool snapping_ = false;
    // At rest on a child; snapping starts again when the strip moves off it.
    bool settled_ = false;
    int centered_ = -1;
};

} // namespace engine::ui
