#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open chain of segments through `points` in the object's frame; it has no inside.
class EdgeCollider2D : public Collider2D {
    ENGINE_OBJECT(EdgeCollider2D)
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points);

    void BuildShape(const glm::vec2& scale, ColliderShape& out) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace engine
