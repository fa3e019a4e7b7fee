#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned box in the object's frame, `size` wide and high before scaling.
class BoxCollider2D : public Collider2D {
    ENGINE_OBJECT(BoxCollider2D)
public:
    const glm::vec2& size() const { return size_; }
    void SetSize(const glm::vec2& size);

    void BuildShape(const glm::vec2& scale, ColliderShape& out) const override;

private:
    glm::vec2 size_{1, 1};
};

} // namespace engine
