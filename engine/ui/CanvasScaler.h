#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/log/EnumNames.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ENGINE_ENUM_NAMES(ScaleMode, ConstantPixelSize, ScaleWithScreenSize);
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
ENGINE_ENUM_NAMES(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);

// Chooses the scale of the root canvas on its object. With ScaleWithScreenSize the UI is
// authored for `referenceResolution` (portrait 1080 × 1920) and scaled to the screen: by
// width, by height or between them on a logarithmic scale (`matchWidthOrHeight` 0 … 1), or
// so that the reference area just fits (Shrink) or just covers (Expand) the screen.
//
// JSON fields: "uiScaleMode", "scaleFactor", "referenceResolution", "screenMatchMode",
// "matchWidthOrHeight".
class CanvasScaler final : public Behaviour {
    ENGINE_OBJECT(CanvasScaler)
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // ConstantPixelSize: canvas units to pixels.
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    // Canvas units to pixels on a screen of `screenSize` pixels.
    float ScaleFor(glm::vec2 screenSize) const;
};

} // namespace engine::ui
