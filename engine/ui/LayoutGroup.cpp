/*
 * Arranges children in a row or column and holds the placement helpers that layout groups build
 * on. Arrange collects the children and treats the two axes separately: across the line each child
 * is aligned by itself, while along it the sizes are summed and a running position advances.
 * Preferred adds up the same sizes without moving anything. Placement goes through
 * SetChildAlongAxis, which drives one axis and carries the other over, so placing a child fully
 * takes two calls.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REFLECT_RECORD(RectOffset, r) {
    r.Field("left", &RectOffset::left);
    r.Field("right", &RectOffset::right);
    r.Field("top", &RectOffset::top);
    r.Field("bottom", &RectOffset::bottom);
}

ENGINE_REFLECT(LayoutGroup, Behaviour, r) {
    r.Field("padding", &LayoutGroup::padding);
    r.Field("childAlignment", &LayoutGroup::childAlignment);
}

ENGINE_REFLECT(HorizontalOrVerticalLayoutGroup, LayoutGroup, r) {
    r.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    r.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    r.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    r.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    r.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    r.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

ENGINE_REFLECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup, r) {}
ENGINE_REFLECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup, r) {}

LayoutGroup* LayoutGroup::On(const GameObject& object) {
    // The first enabled group that is not about to be destroyed wins; a further group on the same
    // object has no effect here.
    for (const auto& c : object.components())
        if (auto* group = dynamic_cast<LayoutGroup*>(c.get());
            group && group->enabled() && !group->isPendingDestroy())
            return group;
    return nullptr;
}

void LayoutGroup::CollectChildren(const RectTransform& self,
                                  std::vector<RectTransform*>& out) const {
    out.clear();
    // The layout code dereferences the stored pointers unchecked, so it relies on
    // TakesPartInLayout to pass only children that have a RectTransform.
    for (const auto& child : self.gameObject().children())
        if (LayoutUtility::TakesPartInLayout(*child))
            out.push_back(child->GetComponent<RectTransform>());
}

float LayoutGroup::StartOffset(const RectTransform& self, int axis, float required) const {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // For a width of 300 with 10 of padding on each side and 200 required, the surplus is 80, and
    // a fraction of 0.5 gives an offset of 10 + 40 = 50. A negative surplus moves the start back
    // past the padding unless the fraction is 0.
    const float surplus = self.rect().size()[axis] - required - pad;
    return (axis == 0 ? padding.left : padding.top) +
           surplus * AnchorFractions(childAlignment)[axis];
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    // A negative size means the child keeps its current one and is only moved.
    if (size < 0)
        size = child.rect().size()[axis];
    // All four values are read whole and written back together, so the axis not being set keeps
    // its anchors, position and size delta.
    glm::vec2 min = child.anchorMin(), max = child.anchorMax();
    glm::vec2 at = child.anchoredPosition(), delta = child.sizeDelta();
    const glm::vec2 pivot = child.pivot();
    // From the parent's left edge rightwards, or from its top edge downwards.
    min[axis] = max[axis] = axis == 0 ? 0.0f : 1.0f;
    delta[axis] = size;
    // With both anchors on one edge, the size delta is the size itself and the position is the
    // pivot's distance from that edge. Y grows upwards, so distances from the top are negated:
    // position 20, size 100 and pivot 0.5 give -20 - 50 = -70.
    at[axis] = axis == 0 ? position + size * pivot.x : -position - size * (1.0f - pivot.y);
    child.SetDrivenValues(min, max, at, delta);
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self, bool vertical) {
    CollectChildren(self, children_);
    // The gap count below subtracts 1 from an unsigned size, which would wrap around on an empty
    // list.
    if (children_.empty())
        return;
    // Only the collected list is reversed; the order of the children in the hierarchy stays the
    // same.
    if (reverseArrangement)
        std::reverse(children_.begin(), children_.end());
    const int along = vertical ? 1 : 0;
    const glm::vec2 size = self.rect().size();
    for (int axis = 0; axis < 2; ++axis) {
        const bool control = axis == 0 ? childControlWidth : childControlHeight;
        const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
        const float padStart = axis == 0 ? padding.left : padding.top;
        const float inner = size[axis] - (axis == 0 ? padding.horizontal() : padding.vertical());
        const float alignment = AnchorFractions(childAlignment)[axis];
        if (axis != along) {
            for (RectTransform* child : children_) {
                const float own = child->rect().size()[axis];
                // A controlled child that does not expand is capped at the inner size: preferring
                // 250 in 200 it gets 200. One that prefers 100 is set 50 in at an alignment of
                // 0.5.
                const float childSize =
                    !control ? own
                    : expand ? inner
                             : std::min(inner, LayoutUtility::GetPreferredSize(*child, axis));
                SetChildAlongAxis(*child, axis, padStart + (inner - childSize) * alignment,
                                  childSize);
            }
            continue;
        }
        float total = spacing * static_cast<float>(children_.size() - 1);
        for (RectTransform* child : children_)
            total += control ? LayoutUtility::GetPreferredSize(*child, axis)
                             : child->rect().size()[axis];
        const float surplus = inner - total;
        float position = padStart;
        float extraPerChild = 0;
        // Children that are too long together are not shrunk: they start at the leading padding,
        // whatever the alignment, and run past the far edge. Expanding uses up the whole surplus,
        // so alignment of the line matters only without it.
        if (surplus > 0) {
            if (expand)
                extraPerChild = surplus / static_cast<float>(children_.size());
            else
                position = StartOffset(self, axis, total);
        }
        for (RectTransform* child : children_) {
            const float own = control ? LayoutUtility::GetPreferredSize(*child, axis)
                                      : child->rect().size()[axis];
            // With 300 inside, no spacing and three children of 80, the surplus of 60 adds 20 to
            // each, so the slots are 100 long.
            const float slot = own + extraPerChild;
            // A controlled child is stretched over its slot, while an uncontrolled one keeps its
            // size and is aligned within it: 80 in a slot of 100 moves 10 in at an alignment of
            // 0.5.
            if (control)
                SetChildAlongAxis(*child, axis, position, slot);
            else
                SetChildAlongAxis(*child, axis, position + (slot - own) * alignment, own);
            position += slot + spacing;
        }
    }
}

float HorizontalOrVerticalLayoutGroup::Preferred(const RectTransform& self, int axis,
                                                 bool vertical) const {
    CollectChildren(self, children_);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    // Both results are gathered in one pass and the axis picks one at the end. Children of 50 and
    // 70 with spacing 10 and 20 of padding in total give 150 along the line, or 90 across it,
    // where only the largest child counts.
    float along = 0, across = 0;
    for (RectTransform* child : children_) {
        const float s =
            control ? LayoutUtility::GetPreferredSize(*child, axis) : child->rect().size()[axis];
        along += s;
        across = std::max(across, s);
    }
    // Without children there are no gaps, and the result is the padding alone.
    if (!children_.empty())
        along += spacing * static_cast<float>(children_.size() - 1);
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    return pad + (axis == (vertical ? 1 : 0) ? along : across);
}

} // namespace engine::ui
