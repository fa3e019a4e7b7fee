#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/PolylineRenderer.h"

namespace engine {

struct PolylinePoint;

// A polyline of given width through its points, in world space or in the object's space.
// Width and colour run from the start values at the first point to the end values at the
// last, by distance along the line.
//
// JSON fields (besides Renderer's): "positions", "useWorldSpace", "loop", "startWidth",
// "endWidth", "startColor", "endColor".
class LineRenderer : public PolylineRenderer {
    ENGINE_OBJECT(LineRenderer)
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white;
    Color endColor = Color::white;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::span<const glm::vec3> points);

private:
    void BuildPoints(std::vector<PolylinePoint>& out, const Color& tint) const override;
    bool closesLoop() const override { return loop; }
};

} // namespace engine
