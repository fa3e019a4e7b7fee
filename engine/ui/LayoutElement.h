#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Overrides what layout groups and size fitters take an element's size to be, or takes the
// element out of its parent's layout.
//
// JSON fields: "ignoreLayout", "preferredWidth", "preferredHeight" (negative: not set).
class LayoutElement final : public Behaviour {
    ENGINE_OBJECT(LayoutElement)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

} // namespace engine::ui
