/*
 * Turns a slot's distance from the middle of the view into its scale, so the scale depends only on
 * the current position and not on earlier calls.
 */
#include "game/carousel/ItemIcon.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/gtx/compatibility.hpp>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace Vexa {

ENGINE_REFLECT(ItemIcon, engine::Behaviour, r) {
    r.Field("centeredScale", &ItemIcon::centeredScale);
}

float ItemIcon::DistanceToCenter(const engine::ui::RectTransform& viewport) const {
    const float width = viewport.rect().width;
    if (width <= 0)
        return 0;
    const glm::vec3 world = transform().position();
    // Subtracting the rect's left edge makes x independent of the pivot: width 1000, left -500 and
    // local x 250 give 750, hence a distance of 0.25.
    const float x = viewport.transform().InverseTransformPoint(world).x - viewport.rect().x;
    return std::abs(x / width - 0.5f);
}

void ItemIcon::OnScrolled(const engine::ui::RectTransform& viewport) {
    const auto* strip = transform().parent()
                            ? transform().parent()->GetComponent<engine::ui::RectTransform>()
                            : nullptr;
    const float viewWidth = viewport.rect().width;
    if (!strip || viewWidth <= 0 || strip->rect().width <= 0)
        return;
    const float reach = strip->rect().width / viewWidth * 0.5f;
    const float t = std::clamp(DistanceToCenter(viewport) / reach, 0.0f, 1.0f);
    // The fourth power holds the scale near its peak until the slot is almost a full `reach` away.
    const float t4 = t * t * t * t;
    const float s = glm::mix(centeredScale, 1.0f, glm::smoothstep(0.0f, 1.0f, t4));
    transform().SetLocalScale({s, s, 1.0f});
}

} // namespace Vexa
