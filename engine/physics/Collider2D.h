#pragma once

#include <vector>

#include <box2d/b2_math.h>
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"

class b2Body;
class b2Fixture;

namespace engine {

class ColliderShape;
class Physics2D;
class Rigidbody2D;

// Base of the 2D collider shapes. While enabled on an active object it takes part in the
// physics of its world: a trigger reports OnTriggerEnter2D/Stay2D/Exit2D to the behaviours of
// both objects; a solid collider on a dynamic body collides physically. Its pose is its object's
// world position and rotation; the object's scale and `offset` shape it.
class Collider2D : public Behaviour {
    ENGINE_OBJECT(Collider2D)
public:
    Collider2D() = default;
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const glm::vec2& offset() const { return offset_; }
    void SetOffset(const glm::vec2& offset);

    // The live Rigidbody2D on this object or its nearest ancestor that has one; null when the
    // collider stands alone (it is then moved with its transform).
    Rigidbody2D* attachedRigidbody() const;
    // World-space axis-aligned bounds of the current shape and pose.
    Rect bounds() const;
    bool OverlapPoint(const glm::vec2& point) const;

    // The shape in the collider's frame for an object of world scale `scale`.
    virtual void BuildShape(const glm::vec2& scale, ColliderShape& out) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this after changing their geometry.
    void ShapeChanged();

private:
    friend class Physics2D;

    bool isTrigger_ = false;
    glm::vec2 offset_{0, 0};

    // Bookkeeping of the world's Physics2D while the collider is enabled.
    Physics2D* physics_ = nullptr;
    // The Physics2D the collider last joined: it keeps the collider's tracker slot parked while
    // the collider is off, and is asked first when it goes live again.
    Physics2D* home_ = nullptr;
    int slot_ = -1;               // contact tracker slot (parked while off); -1 when none
    Rigidbody2D* body_ = nullptr; // attached body, found when enabled
    b2Body* holder_ = nullptr;    // own static body for a solid collider without a body
    std::vector<b2Fixture*> fixtures_;
    b2Transform fixturePose_{b2Vec2_zero, b2Rot(0)}; // collider frame in its fixtures' body
    b2Vec2 fixtureScale_{1, 1};
    int solidIndex_ = -1; // in Physics2D's list of solid colliders
};

} // namespace engine
