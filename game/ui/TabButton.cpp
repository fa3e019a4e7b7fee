/*
 * Places a tab through its horizontal anchors, starting where the previous tab ends.
 * SetAnimatedFloat only stores the new growth; the width follows at the next Arrange, which Update
 * calls.
 */
#include "game/ui/TabButton.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace Vexa {

ENGINE_REFLECT(TabButton, engine::Behaviour, r) {
    r.Field("grow", &TabButton::grow)
        .Field("prev", &TabButton::prev)
        .Field("defaultAnchorWidth", &TabButton::defaultAnchorWidth);
}

void TabButton::Arrange() {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!rect)
        return;
    const TabButton* before = prev.get();
    const auto* beforeRect = before ? before->GetComponent<engine::ui::RectTransform>() : nullptr;
    // Without a previous tab the left edge is 0. If the first tab is 0.4 wide, the second starts
    // at 0.4.
    const float left = beforeRect ? beforeRect->anchorMax().x : 0.0f;
    const glm::vec2 min{left, rect->anchorMin().y};
    const glm::vec2 max{left + defaultAnchorWidth + grow, rect->anchorMax().y};
    // Anchors are written only when they differ; the vertical ones keep their values.
    if (rect->anchorMin() != min)
        rect->SetAnchorMin(min);
    if (rect->anchorMax() != max)
        rect->SetAnchorMax(max);
}

bool TabButton::SetAnimatedFloat(std::string_view property, float value) {
    if (property != "grow")
        return false;
    grow = value;
    return true;
}

} // namespace Vexa
