/*
 * Places children in a grid of equal cells and reports the size such a grid would like to have.
 * SetLayout works from the current rectangle: it picks column and row counts, aligns the block of
 * used cells, then positions each child by its index. PreferredSize ignores the rectangle and
 * derives the counts from the constraint and the number of children. Both refill the same child
 * list, so its contents last only until the next call of either.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REFLECT(GridLayoutGroup, LayoutGroup, r) {
    r.Field("cellSize", &GridLayoutGroup::cellSize, AtLeast(0).Warn());
    r.Field("spacing", &GridLayoutGroup::spacing);
    r.Field("startCorner", &GridLayoutGroup::startCorner);
    r.Field("startAxis", &GridLayoutGroup::startAxis);
    r.Field("constraint", &GridLayoutGroup::constraint);
    r.Field("constraintCount", &GridLayoutGroup::constraintCount, AtLeast(1).Warn());
}

namespace {

// Rounds up, so a partly filled line counts: 7 children in 3 columns need 3 rows.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : a;
}

// How many cells fit in `length` units, at least one.
int CellsIn(float length, float cell, float spacing) {
    const float step = cell + spacing;
    // The last cell has no gap after it, so one spacing is added to the length: 320 units with
    // cells of 100 and gaps of 10 give 330 / 110 = 3. The small extra keeps an exact fit from
    // rounding down to 2.
    return step > 0 ? std::max(1, static_cast<int>(std::floor((length + spacing + 0.001f) / step)))
                    : 1;
}

} // namespace

void GridLayoutGroup::SetLayout(RectTransform& self) {
    CollectChildren(self, children_);
    const int n = static_cast<int>(children_.size());
    if (n == 0)
        return;
    const glm::vec2 size = self.rect().size();
    int columns, rows;
    const int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        rows = CeilDiv(n, columns);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        columns = CeilDiv(n, rows);
    } else {
        columns = CellsIn(size.x - padding.horizontal(), cellSize.x, spacing.x);
        rows = CellsIn(size.y - padding.vertical(), cellSize.y, spacing.y);
    }
    // The used counts describe the block to align, not the room available: 2 children in 3 fixed
    // columns make a block 2 columns wide, so centring ignores the empty third.
    int perLine, usedColumns, usedRows;
    if (startAxis == GridAxis::Horizontal) {
        perLine = std::max(1, columns);
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        perLine = std::max(1, rows);
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    const glm::vec2 required{static_cast<float>(usedColumns) * cellSize.x +
                                 static_cast<float>(usedColumns - 1) * spacing.x,
                             static_cast<float>(usedRows) * cellSize.y +
                                 static_cast<float>(usedRows - 1) * spacing.y};
    const glm::vec2 start{StartOffset(self, 0, required.x), StartOffset(self, 1, required.y)};
    const bool fromRight =
        startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom =
        startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 cells per line, child 5 lands in column 2, row 1 on the horizontal axis and in
        // column 1, row 2 on the vertical one.
        int x = startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        // Mirroring stays inside the used block, so the first child takes the outermost used cell
        // of the chosen corner.
        if (fromRight)
            x = usedColumns - 1 - x;
        if (fromBottom)
            y = usedRows - 1 - y;
        RectTransform& child = *children_[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                          cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                          cellSize.y);
    }
}

float GridLayoutGroup::PreferredSize(const RectTransform& self, int axis) const {
    CollectChildren(self, children_);
    const int n = static_cast<int>(children_.size());
    const int count = std::max(1, constraintCount);
    int columns;
    if (constraint == GridConstraint::FixedColumnCount)
        columns = count;
    else if (constraint == GridConstraint::FixedRowCount)
        columns = CeilDiv(n, count);
    else
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    columns = std::max(1, columns);
    // At least one row and column are counted, so a group without children still asks for one cell
    // plus padding.
    const int rows = std::max(1, CeilDiv(n, columns));
    if (axis == 0)
        return padding.horizontal() + static_cast<float>(columns) * cellSize.x +
               static_cast<float>(columns - 1) * spacing.x;
    return padding.vertical() + static_cast<float>(rows) * cellSize.y +
           static_cast<float>(rows - 1) * spacing.y;
}

} // namespace engine::ui
