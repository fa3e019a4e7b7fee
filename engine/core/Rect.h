#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

// Axis-aligned rectangle: position of the minimum corner plus size. Width and height are
// expected to be non-negative for Contains and Overlaps.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const glm::vec2& position, const glm::vec2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr glm::vec2 position() const { return {x, y}; }
    constexpr glm::vec2 size() const { return {width, height}; }
    constexpr glm::vec2 min() const { return {xMin(), yMin()}; }
    constexpr glm::vec2 max() const { return {xMax(), yMax()}; }
    constexpr glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open: the minimum edges are inside, the maximum edges are not, so rectangles that
    // tile a plane claim each point once.
    constexpr bool Contains(const glm::vec2& point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // Rectangles that only touch along an edge do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// "(x:0.00, y:0.00, width:1.00, height:1.00)": two decimals unless a format is given.
void AppendFormatted(std::string& out, const Rect& value, std::string_view format);

} // namespace engine
