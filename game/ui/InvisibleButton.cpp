/*
 * Overrides drawing with an empty body, so the element submits nothing to the renderer.
 */
#include "game/ui/InvisibleButton.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(invisibleButton, engine::ui::Graphic, r) {}

void invisibleButton::Submit(engine::RenderContext&) const {}

} // namespace Vexa
