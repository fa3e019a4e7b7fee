/*
 * Registers the layout override fields by name, so that loaded data can set them.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/data/Reflect.h"

namespace engine::ui {

ENGINE_REFLECT(LayoutElement, Behaviour, r) {
    r.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    r.Field("preferredWidth", &LayoutElement::preferredWidth);
    r.Field("preferredHeight", &LayoutElement::preferredHeight);
}

} // namespace engine::ui
