#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/log/EnumNames.h"

namespace engine::ui {

class RectTransform;

enum class FitMode { Unconstrained, PreferredSize };
ENGINE_ENUM_NAMES(FitMode, Unconstrained, PreferredSize);

// Sizes its element to its preferred size (LayoutUtility) on the chosen axes, in the canvas's
// layout pass before the element is placed: a scroll view's content grows with its layout
// group, a label with its text.
//
// JSON fields: "horizontalFit", "verticalFit".
class ContentSizeFitter final : public Behaviour {
    ENGINE_OBJECT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sets the size delta for a parent rectangle of `parentSize`.
    void Fit(RectTransform& self, glm::vec2 parentSize) const;
};

} // namespace engine::ui
