#pragma once

#include "engine/core/Color.h"
#include "engine/data/DataAsset.h"
#include "engine/ui/CheckedSprite.h"

namespace engine::ui {

// How keys and pads move the focus between buttons and how the focus looks
// (data/assets/ui/navigation.json; the values below stand in without that file).
//
// JSON fields: "repeatDelay", "repeatInterval" (seconds of unscaled time before a held
// direction repeats, and between repeats), "stickThreshold" (how far past its dead zone a
// stick must be pushed to count), "ringSprite" (drawn sliced around the focused button),
// "ringColor", "ringPadding" (canvas units between the button and the ring), "ringMinScale"
// (the least screen pixels per canvas unit the ring is drawn at, so it stays clear on small
// screens).
class UiNavigationSettings final : public DataAsset {
    ENGINE_OBJECT(UiNavigationSettings)
public:
    UiNavigationSettings();

    float repeatDelay = 0.4f;
    float repeatInterval = 0.12f;
    float stickThreshold = 0.5f;
    CheckedSprite ringSprite;
    Color ringColor{1.0f, 0.82f, 0.25f, 1.0f};
    float ringPadding = 12.0f;
    float ringMinScale = 0.75f;

    // The asset's path under data/assets.
    static constexpr const char* kAssetPath = "ui/navigation";
};

} // namespace engine::ui
