#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class RectTransform;
}

namespace Vexa {

// Keeps an element a fixed share of its carousel's view wide, so items scale with the screen.
//
// JSON fields: "viewport", "viewportWidthPercentage".
class WrappingScrollViewItemRoot final : public engine::Behaviour {
    ENGINE_OBJECT(WrappingScrollViewItemRoot)
public:
    // The view whose width counts; the parent element when unset.
    engine::Ref<engine::ui::RectTransform> viewport;
    float viewportWidthPercentage = 1;

private:
    void Update() override;
};

} // namespace Vexa
