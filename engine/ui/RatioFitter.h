#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/log/EnumNames.h"

namespace engine::ui {

class RectTransform;

enum class RatioMode {
    None,
    WidthControlsHeight,
    HeightControlsWidth,
    FitInParent,
    EnvelopeParent
};
ENGINE_ENUM_NAMES(RatioMode, None, WidthControlsHeight, HeightControlsWidth, FitInParent,
                  EnvelopeParent);

// Keeps its element at `ratio` (width / height): one side follows the other, or the
// element is centred in its parent as large as fits inside it (FitInParent) or as small as
// covers it (EnvelopeParent).
//
// JSON fields: "ratioMode", "ratio".
class RatioFitter final : public Behaviour {
    ENGINE_OBJECT(RatioFitter)
public:
    RatioMode ratioMode = RatioMode::None;
    float ratio = 1.0f;

    // Adjusts the element for a parent rectangle of `parentSize` (the layout pass calls it).
    void Fit(RectTransform& self, glm::vec2 parentSize) const;
};

} // namespace engine::ui
