/*
 * Supplies what the concrete graphics share: the lookup of their rectangle and canvas, a draw
 * command prefilled with material, look and colour, and the scale for rasterising.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/render/RenderContext.h"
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
    // The search starts at the element itself, and a disabled canvas is passed over in favour of
    // one further up.
    for (const GameObject* o = gameObjectOrNull(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled())
            return c;
    return nullptr;
}

bool Graphic::GetBounds(Rect&) const {
    return false;
}

DrawCommand Graphic::RectCommand(DrawKind kind, const Texture* texture, const Rect& r) const {
    DrawCommand command;
    command.kind = kind;
    command.renderer = this;
    command.material = &material();
    command.look = MaterialLook::From(material());
    // The tint is multiplied in before the material look is applied, so the command's colour is
    // final.
    command.color = command.look.Apply(drawColor());
    command.texture = texture;
    const glm::mat4& m = transform().localToWorldMatrix();
    command.position = glm::vec3(m * glm::vec4(r.center(), 0.0f, 1.0f));
    return command;
}

float Graphic::PixelsPerLocalUnit(const RenderContext& context) const {
    // The first two columns are the local x and y axes in world space, so their lengths are the
    // scales. Scales 2 and 3 at 50 pixels per unit give 150.
    const glm::mat4& m = transform().localToWorldMatrix();
    return std::max(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))) *
           context.pixelsPerUnit();
}

} // namespace engine::ui
