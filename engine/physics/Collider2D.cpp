/*
 * Connects a collider's lifetime and property changes to its world's physics. Setters store the
 * new value first and then notify, but only while physics_ is set; otherwise the value simply
 * waits in its field. The geometric queries go through the subclass's BuildShape instead.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

ENGINE_REFLECT(Collider2D, Behaviour, r) {
    r.Field("isTrigger", &Collider2D::isTrigger_);
    r.Field("offset", &Collider2D::offset_);
}

Collider2D::~Collider2D() {
    // A collider that is off may still have a parked slot, so home_ must be told before this
    // object goes away.
    if (physics_)
        physics_->RemoveCollider(*this, false);
    else if (home_)
        home_->ReleaseParked(*this);
}

void Collider2D::OnEnable() {
    if (auto* physics = home_ ? home_ : world().GetSystem<Physics2D>())
        physics->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (physics_)
        physics_->ParkCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    if (physics_)
        physics_->OnTriggerChanged(*this);
}

void Collider2D::SetOffset(const glm::vec2& offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (physics_)
        physics_->OnShapeChanged(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // While joined, the cached body answers; otherwise the parents are searched, and a collider
    // without an object gets null.
    if (physics_)
        return body_;
    return gameObjectOrNull() ? gameObject().GetComponentInParent<Rigidbody2D>() : nullptr;
}

Rect Collider2D::bounds() const {
    // Built afresh from the current transform, so this needs no physics_ and works while disabled.
    ColliderShape shape;
    BuildShape(ToGlm(WorldScale(transform())), shape);
    const b2AABB box = shape.ComputeAABB(WorldPose(transform()));
    return Rect::MinMaxRect(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y);
}

bool Collider2D::OverlapPoint(const glm::vec2& point) const {
    ColliderShape shape;
    BuildShape(ToGlm(WorldScale(transform())), shape);
    return shape.TestPoint(WorldPose(transform()), ToB2(point));
}

} // namespace engine
