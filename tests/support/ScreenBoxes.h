#pragma once

// The screen rectangles of user-interface elements, for layout tests: each must lie on the
// screen and no two may overlap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Vexa::test {

struct ScreenBox {
    std::string name;
    glm::vec2 min, max;
};

// The element's rectangle in screen pixels, through its canvas's camera when it has one.
inline ScreenBox BoxOf(const engine::Component& c) {
    const auto corners = c.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const auto* canvas = c.gameObject().GetComponentInParent<engine::ui::Canvas>();
    const engine::Camera* camera =
        canvas && canvas->rootCanvas() ? canvas->rootCanvas()->eventCamera() : nullptr;
    const glm::vec2 a = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const glm::vec2 b = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    return {c.gameObject().name(), glm::min(a, b), glm::max(a, b)};
}

inline void ExpectOnScreenAndApart(const std::vector<ScreenBox>& boxes, glm::vec2 screen) {
    for (const ScreenBox& box : boxes) {
        SCOPED_TRACE(box.name);
        EXPECT_GE(box.min.x, 0.0f);
        EXPECT_GE(box.min.y, 0.0f);
        EXPECT_LE(box.max.x, screen.x);
        EXPECT_LE(box.max.y, screen.y);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const ScreenBox& a = boxes[i];
            const ScreenBox& b = boxes[j];
            const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y ||
                               b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
}

} // namespace Vexa::test
