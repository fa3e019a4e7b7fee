#include "engine/ui/NavigationSearch.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include <glm/geometric.hpp>

namespace engine::ui {

namespace {

// Centres closer than this ahead count as level with the source, not ahead of it.
constexpr float kAheadEpsilon = 0.5f;
// How much a step aside costs against a step ahead.
constexpr float kAsideWeight = 2.0f;

glm::vec2 Unit(NavDirection direction) {
    switch (direction) {
    case NavDirection::Up:
        return {0.0f, 1.0f};
    case NavDirection::Down:
        return {0.0f, -1.0f};
    case NavDirection::Left:
        return {-1.0f, 0.0f};
    case NavDirection::Right:
        return {1.0f, 0.0f};
    }
    return {0.0f, 0.0f};
}

// Whether the two rectangles share some of the span across `direction`.
bool InBeam(const Rect& a, const Rect& b, NavDirection direction) {
    if (direction == NavDirection::Left || direction == NavDirection::Right)
        return b.yMax() > a.yMin() && b.yMin() < a.yMax();
    return b.xMax() > a.xMin() && b.xMin() < a.xMax();
}

} // namespace

int FindInDirection(std::span<const Rect> rects, int from, NavDirection direction) {
    if (from < 0 || from >= static_cast<int>(rects.size()))
        return -1;
    const Rect& source = rects[static_cast<std::size_t>(from)];
    const glm::vec2 d = Unit(direction);
    const glm::vec2 aside{d.y, -d.x};
    int best = -1;
    bool bestInBeam = false;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (i == from)
            continue;
        const Rect& r = rects[static_cast<std::size_t>(i)];
        const glm::vec2 offset = r.center() - source.center();
        const float ahead = glm::dot(offset, d);
        if (ahead <= kAheadEpsilon)
            continue;
        const bool inBeam = InBeam(source, r, direction);
        const float score = ahead + kAsideWeight * std::abs(glm::dot(offset, aside));
        if ((inBeam && !bestInBeam) || (inBeam == bestInBeam && score < bestScore)) {
            best = i;
            bestInBeam = inBeam;
            bestScore = score;
        }
    }
    return best;
}

void ReadingOrder(std::span<const Rect> rects, std::vector<int>& order) {
    order.resize(rects.size());
    std::iota(order.begin(), order.end(), 0);
    const auto at = [&](int i) -> const Rect& { return rects[static_cast<std::size_t>(i)]; };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return at(a).center().y > at(b).center().y; });
    // Rows: from the topmost unplaced rectangle, those level with it (each centre within the
    // other's height), then left to right.
    const auto within = [](float y, const Rect& r) { return y >= r.yMin() && y <= r.yMax(); };
    for (auto row = order.begin(); row != order.end();) {
        const Rect& lead = at(*row);
        auto end = std::find_if(row, order.end(), [&](int i) {
            return !within(at(i).center().y, lead) || !within(lead.center().y, at(i));
        });
        if (end == row)
            ++end; // a rectangle of no height is a row of its own
        std::stable_sort(row, end,
                         [&](int a, int b) { return at(a).center().x < at(b).center().x; });
        row = end;
    }
}

int Nearest(std::span<const Rect> rects, glm::vec2 point) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const glm::vec2 offset = rects[static_cast<std::size_t>(i)].center() - point;
        const float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace engine::ui
