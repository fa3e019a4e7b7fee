/*
 * Glides a scroll list to a normalized position over a fixed time. SmoothScrollTo records the
 * start, the target and the time, and Update derives each position from those, so a new call
 * midway simply starts again from wherever the list is.
 */
#include "game/carousel/LevelSelectingScrollView.h"

#include <cmath>
#include <vector>

#include <glm/common.hpp>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/MapNode.h"

namespace Vexa {

ENGINE_REFLECT(LevelSelectingScrollView, engine::Behaviour, r) {
    r.Field("smoothScrollDuration", &LevelSelectingScrollView::smoothScrollDuration,
            engine::AtLeast(0));
}

engine::ui::ScrollRect* LevelSelectingScrollView::scroll() const {
    return GetComponent<engine::ui::ScrollRect>();
}

float LevelSelectingScrollView::NormalizedPositionOf(float localX, float viewportWidth,
                                                     float contentWidth) {
    // Only the part of the content wider than the view can scroll. With content 3000, view 1000
    // and localX 1500 the result is 1000 / 2000 = 0.5. It is not clamped: localX 200 gives -0.15.
    const float span = contentWidth - viewportWidth;
    return span > 0 ? (localX - viewportWidth / 2) / span : 0.0f;
}

void LevelSelectingScrollView::Start() {
    const engine::ui::ScrollRect* list = scroll();
    const engine::ui::RectTransform* content = list ? list->content.get() : nullptr;
    if (!content)
        return;
    const float viewWidth = list->viewBounds().width;
    std::vector<MapNode*> nodes;
    gameObject().GetComponentsInChildren<MapNode>(nodes, true);
    for (MapNode* node : nodes)
        node->normalizedPosition =
            NormalizedPositionOf(node->LocalX(), viewWidth, content->rect().width);
}

void LevelSelectingScrollView::SmoothScrollTo(float pos) {
    engine::ui::ScrollRect* list = scroll();
    if (!list)
        return;
    desiredNormalizedPosition = pos;
    smoothScrollingStartPos = list->horizontalNormalizedPosition();
    // Update must read the same unscaled clock, or the elapsed time would be meaningless.
    smoothScrollStartTime = static_cast<float>(world().time().unscaledTime);
    smoothScrolling = true;
    // Ends a throw still in progress, which would otherwise compete with the glide.
    list->StopMovement();
}

void LevelSelectingScrollView::Update() {
    engine::ui::ScrollRect* list = scroll();
    if (!smoothScrolling || !list)
        return;
    const float elapsed = static_cast<float>(world().time().unscaledTime) - smoothScrollStartTime;
    // Testing for a zero duration first also keeps the division below from dividing by zero.
    if (smoothScrollDuration <= 0 || elapsed >= smoothScrollDuration) {
        list->SetHorizontalNormalizedPosition(desiredNormalizedPosition);
        smoothScrolling = false;
        return;
    }
    // With 0.4 s, half the way is done after 0.1 s.
    const float share = std::sqrt(elapsed / smoothScrollDuration);
    list->SetHorizontalNormalizedPosition(
        glm::mix(smoothScrollingStartPos, desiredNormalizedPosition, share));
}

} // namespace Vexa
