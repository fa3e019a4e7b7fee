/*
 * Keeps an element's width at a set share of the viewport's width, or of its parent's when no
 * viewport is given, refreshed each frame.
 */
#include "game/carousel/WrappingScrollViewItemRoot.h"

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace Vexa {

ENGINE_REFLECT(WrappingScrollViewItemRoot, engine::Behaviour, r) {
    r.Field("viewport", &WrappingScrollViewItemRoot::viewport)
        .Field("viewportWidthPercentage", &WrappingScrollViewItemRoot::viewportWidthPercentage,
               engine::AtLeast(0));
}

void WrappingScrollViewItemRoot::Update() {
    auto* own = GetComponent<engine::ui::RectTransform>();
    const engine::ui::RectTransform* view =
        viewport ? viewport.get() : (own ? own->parentRectTransform() : nullptr);
    // With either rectangle missing, the width stays as it is.
    if (!own || !view)
        return;
    // The share is a fraction: 0.5 of 1000 gives 500.
    own->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Horizontal,
                                   view->rect().width * viewportWidthPercentage);
}

} // namespace Vexa
