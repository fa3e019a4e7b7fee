/*
 * Registers the colour and raycast fields of UI graphics, and looks up the rect transform and
 * canvas anew on each call instead of caching them.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REFLECT(Graphic, Renderer, r) {
    r.Field("color", &Graphic::color);
    r.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    if (!rectTransform())
        Log::Warning("{0} on '{1}' has no RectTransform and will not be drawn", type().name,
                     gameObject().name());
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    // The walk begins at the element's own object and passes over disabled canvases, so a graphic
    // under one resolves to the next enabled canvas above.
    for (const GameObject* o = gameObjectOrNull(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled())
            return c;
    return nullptr;
}

bool Graphic::GetBounds(Rect&) const {
    return false;
}

} // namespace engine::ui
