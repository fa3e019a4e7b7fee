#pragma once

#include <glm/vec2.hpp>

#include "engine/log/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
ENGINE_ENUM_NAMES(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight);
enum class GridAxis { Horizontal, Vertical };
ENGINE_ENUM_NAMES(GridAxis, Horizontal, Vertical);
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
ENGINE_ENUM_NAMES(GridConstraint, Flexible, FixedColumnCount, FixedRowCount);

// Children in cells of `cellSize` with `spacing` between them, filled from `startCorner` along
// `startAxis`. The column (or row) count is fixed by the constraint or, when flexible, as many
// as the rectangle holds. The cells as a block are placed by the child alignment.
//
// JSON fields (besides LayoutGroup's): "cellSize", "spacing", "startCorner", "startAxis",
// "constraint", "constraintCount".
class GridLayoutGroup final : public LayoutGroup {
    ENGINE_OBJECT(GridLayoutGroup)
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout(RectTransform& self) override;
    float PreferredSize(const RectTransform& self, int axis) const override;
};

} // namespace engine::ui
