/*
 * Copies the configured layer name onto the canvas beside it once, in Awake; an object without a
 * canvas is left as it is.
 */
#include "game/ui/MyCanvas.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Canvas.h"

namespace Vexa {

ENGINE_REFLECT(MyCanvas, engine::Behaviour, r) {
    r.Field("sortingLayerName", &MyCanvas::sortingLayerName);
}

void MyCanvas::Awake() {
    if (auto* canvas = GetComponent<engine::ui::Canvas>())
        canvas->SetSortingLayerName(sortingLayerName);
}

} // namespace Vexa
