/*
 * Answers what a layout pass asks of an element: how large it would like to be on one axis, and
 * whether its parent should place it. A disabled LayoutElement, layout group or graphic counts as
 * absent.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const GameObject& object = rect.gameObject();
    if (const LayoutElement* e = object.GetComponent<LayoutElement>(); e && e->enabled()) {
        const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // A negative value means unset; 0 is a real preference and ends the search.
        if (preferred >= 0)
            return preferred;
    }
    if (const LayoutGroup* group = LayoutGroup::On(object))
        return group->PreferredSize(rect, axis);
    // A graphic without a natural size, such as a RawImage with no texture, is passed over.
    for (const auto& c : object.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled())
            if (const auto size = g->preferredSize())
                return (*size)[axis];
    return rect.rect().size()[axis];
}

bool LayoutUtility::TakesPartInLayout(const GameObject& object) {
    if (!object.activeSelf() || !object.GetComponent<RectTransform>())
        return false;
    const LayoutElement* e = object.GetComponent<LayoutElement>();
    return !(e && e->enabled() && e->ignoreLayout);
}

} // namespace engine::ui
