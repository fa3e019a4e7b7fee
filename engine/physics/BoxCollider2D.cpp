/*
 * Turns the size and inherited offset into one four-cornered convex piece; SetSize reports through
 * ShapeChanged, which reaches physics only while the collider is joined.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

ENGINE_REFLECT(BoxCollider2D, Collider2D, r) {
    r.Field("size", &BoxCollider2D::size_, AtLeast(0).Warn());
}

void BoxCollider2D::SetSize(const glm::vec2& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(const glm::vec2& scale, ColliderShape& out) const {
    const glm::vec2 c = offset() * scale;
    // The absolute value keeps corner order counter-clockwise under mirroring: size (2, 1) at
    // scale (-3, 1) gives half extents (3, 0.5).
    const glm::vec2 h = glm::abs(size_ * scale) * 0.5f;
    const b2Vec2 corners[4] = {{c.x - h.x, c.y - h.y},
                               {c.x + h.x, c.y - h.y},
                               {c.x + h.x, c.y + h.y},
                               {c.x - h.x, c.y + h.y}};
    out.AddConvex(corners);
}

} // namespace engine
