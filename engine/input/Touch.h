#pragma once

#include <glm/vec2.hpp>

#include "engine/log/EnumNames.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
ENGINE_ENUM_NAMES(TouchPhase, Began, Moved, Stationary, Ended, Canceled);

// One finger on the screen as seen by the current frame (or physics step). Positions are in the
// source's screen pixels: with the desktop window, play-area pixels from the bottom left (the
// cameras' convention); `deltaPosition` is the movement since the previous frame (or step).
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
