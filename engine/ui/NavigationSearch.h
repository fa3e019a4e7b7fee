#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"
#include "engine/log/EnumNames.h"

namespace engine::ui {

// Screen directions: up is towards larger y (screen points count from the bottom left).
enum class NavDirection { Up, Down, Left, Right };
ENGINE_ENUM_NAMES(NavDirection, Up, Down, Left, Right);

// Where the focus goes among the rectangles of the buttons on one screen (screen pixels).

// The rectangle the focus moves to from `from` in `direction`: of those whose centre lies
// ahead, the ones overlapping the source across the direction (same row for left and right,
// same column for up and down) come first; among them, the least distance ahead plus twice
// the distance aside. -1 when nothing lies ahead (the focus stops at the edges).
int FindInDirection(std::span<const Rect> rects, int from, NavDirection direction);

// Indexes in reading order: rows from the top, left to right within a row. A rectangle joins
// the row of the topmost one not yet placed when they are level: each one's centre lies within
// the other's height.
void ReadingOrder(std::span<const Rect> rects, std::vector<int>& order);

// The rectangle whose centre is nearest to `point`; -1 for none.
int Nearest(std::span<const Rect> rects, glm::vec2 point);

} // namespace engine::ui
