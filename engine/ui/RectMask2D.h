#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Clips what is drawn below its element to the element's rectangle (on screen, as the
// axis-aligned box around it), and stops pointers outside it from reaching what is clipped:
// the viewport of a scroll view.
class RectMask2D final : public Behaviour {
    ENGINE_OBJECT(RectMask2D)
};

} // namespace engine::ui
