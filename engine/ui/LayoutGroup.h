#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

// Space kept free inside a layout group's rectangle.
struct RectOffset {
    ENGINE_RECORD(RectOffset)
public:
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Places the children of its element (those that take part in layout) during the canvas's
// layout pass. Children are pinned to the parent's upper-left corner (anchors (0, 1)) and given
// an anchored position, and a size where the group controls it.
//
// JSON fields: "padding" ({"left", "right", "top", "bottom"}), "childAlignment".
class LayoutGroup : public Behaviour {
    ENGINE_OBJECT(LayoutGroup)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The enabled layout group on `object`, if any.
    static LayoutGroup* On(const GameObject& object);

    virtual void SetLayout(RectTransform& self) = 0;
    // What the children need on `axis` (0 across, 1 up), padding included.
    virtual float PreferredSize(const RectTransform& self, int axis) const = 0;

protected:
    // The children that take part, in sibling order.
    void CollectChildren(const RectTransform& self, std::vector<RectTransform*>& out) const;
    // Where a block of `required` units (padding excluded) starts on `axis`, measured from the
    // left or top edge, for the child alignment.
    float StartOffset(const RectTransform& self, int axis, float required) const;
    // Pins `child` at `position` from the left (axis 0) or top (axis 1) edge; a negative size
    // keeps the child's own size on that axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

    mutable std::vector<RectTransform*> children_;
};

// Shared by the horizontal and vertical groups: one row or column with `spacing` between
// children. With `childControlWidth`/`Height` the group sets the children's sizes (their
// preferred sizes); with `childForceExpandWidth`/`Height` they share the spare room (as sizes
// when controlled, as wider slots otherwise).
//
// JSON fields (besides LayoutGroup's): "spacing", "childForceExpandWidth",
// "childForceExpandHeight", "childControlWidth", "childControlHeight", "reverseArrangement".
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_OBJECT(HorizontalOrVerticalLayoutGroup)
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

protected:
    void Arrange(RectTransform& self, bool vertical);
    float Preferred(const RectTransform& self, int axis, bool vertical) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_OBJECT(HorizontalLayoutGroup)
public:
    void SetLayout(RectTransform& self) override { Arrange(self, false); }
    float PreferredSize(const RectTransform& self, int axis) const override {
        return Preferred(self, axis, false);
    }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_OBJECT(VerticalLayoutGroup)
public:
    void SetLayout(RectTransform& self) override { Arrange(self, true); }
    float PreferredSize(const RectTransform& self, int axis) const override {
        return Preferred(self, axis, true);
    }
};

} // namespace engine::ui
