#pragma once

#include <glm/vec2.hpp>

#include "engine/log/EnumNames.h"

namespace engine::ui {

// Where a block sits inside a rectangle: text in its box, children in a layout group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ENGINE_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
                  MiddleRight, LowerLeft, LowerCenter, LowerRight);

// 0, 0.5 or 1 from the left edge and from the top edge.
inline glm::vec2 AnchorFractions(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

} // namespace engine::ui
