#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle; its radius grows with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
    ENGINE_OBJECT(CircleCollider2D)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void BuildShape(const glm::vec2& scale, ColliderShape& out) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
