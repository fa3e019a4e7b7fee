#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A closed outline in the object's frame, convex or not (split into convex pieces).
class PolygonCollider2D : public Collider2D {
    ENGINE_OBJECT(PolygonCollider2D)
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points);

    void BuildShape(const glm::vec2& scale, ColliderShape& out) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace engine
