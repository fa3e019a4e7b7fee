#pragma once

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

// The sizes layout controllers read. The preferred size of an element on an axis (0 across,
// 1 up) is, in this order: its LayoutElement's preferred size when set, the size its own layout
// group needs for its children, its graphic's natural size (a sprite's, a text's), else its
// current size.
class LayoutUtility {
public:
    static float GetPreferredSize(const RectTransform& rect, int axis);
    // Whether the element takes part in its parent's layout: active, and not ignoring layout.
    static bool TakesPartInLayout(const GameObject& object);
};

} // namespace engine::ui
