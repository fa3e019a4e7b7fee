#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/DrawCommand.h"

namespace engine {

struct PolylinePoint {
    glm::vec2 position{0.0f};
    float width = 0.0f;
    Color color = Color::white;
};

// Whether the points hold two distinct ones: what AppendPolyline needs to draw anything.
bool PolylineHasSegments(std::span<const PolylinePoint> points);

// A strip of quads along the points, `width` across at each point, with mitred joins (capped
// at sharp turns). Repeated points are skipped; fewer than two distinct points draw nothing.
void AppendPolyline(std::span<const PolylinePoint> points, bool loop, std::vector<Vertex>& vertices,
                    std::vector<int>& indices);

// The box covering the points widened by half their widest width; false without points.
bool PolylineBounds(std::span<const PolylinePoint> points, Rect& bounds);

} // namespace engine
