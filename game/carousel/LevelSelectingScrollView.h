#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {
class ScrollRect;
}

namespace Vexa {

// The level map's scroll list: at start it tells each map node below it the position that
// centres the node; it glides to a horizontal position when a level is chosen, fast at
// first and easing in (the square root of the elapsed share), so a chosen node comes into view.
//
// JSON fields: "smoothScrollDuration".
class LevelSelectingScrollView final : public engine::Behaviour {
    ENGINE_OBJECT(LevelSelectingScrollView)
public:
    float desiredNormalizedPosition = 0;
    float smoothScrollStartTime = 0;
    bool smoothScrolling = false;
    float smoothScrollingStartPos = 0;
    float smoothScrollDuration = 0.4f;

    // Glides from the current horizontal position to `pos` (0 the left end, 1 the right).
    void SmoothScrollTo(float pos);
    // The position that centres a node at `localX` (from the content's left edge) on a view of
    // `viewportWidth` over content `contentWidth` wide; 0 when the content fits the view.
    static float NormalizedPositionOf(float localX, float viewportWidth, float contentWidth);

private:
    void Start() override;
    void Update() override;
    engine::ui::ScrollRect* scroll() const;
};

} // namespace Vexa
