/*
 * Connects a component's stored settings to the Box2D body that Physics2D keeps for it. Setters
 * write the field first; then velocities go straight to `body_`, while the other changes are
 * announced to Physics2D through `physics_`. Getters for velocity and pose prefer the Box2D body
 * and fall back to the field or the transform, so they also answer while there is no body.
 * Enabling and disabling add and park the body.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsPose.h"

namespace engine {

ENGINE_REFLECT(Rigidbody2D, Component, r) {
    r.Field("bodyType", &Rigidbody2D::bodyType_);
    r.Field("velocity", &Rigidbody2D::velocity_);
    r.Field("angularVelocity", &Rigidbody2D::angularVelocity_);
    // Box2D divides the velocity by 1 + step × damping: a negative drag can divide by zero.
    r.Field("drag", &Rigidbody2D::drag_, AtLeast(0));
    r.Field("angularDrag", &Rigidbody2D::angularDrag_, AtLeast(0));
    r.Field("gravityScale", &Rigidbody2D::gravityScale_);
    r.Field("mass", &Rigidbody2D::mass_, Above(0).Warn());
    r.Field("freezeRotation", &Rigidbody2D::freezeRotation_);
    r.Field("simulated", &Rigidbody2D::simulated_);
}

// A live body leaves through `physics_`; one that is switched off has only `home_` left, which
// still holds its parked Box2D body.
Rigidbody2D::~Rigidbody2D() {
    if (physics_)
        physics_->RemoveBody(*this, false);
    else if (home_)
        home_->ReleaseParkedBody(*this);
}

void Rigidbody2D::OnEnable() {
    // `home_` comes first so that the component returns to the Physics2D holding its parked body.
    // With neither, it stays without a body.
    if (auto* physics = home_ ? home_ : world().GetSystem<Physics2D>())
        physics->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (physics_)
        physics_->ParkBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_)
        return;
    // Stored before the call, because Physics2D is handed only the component and has no other way
    // to learn the new type.
    bodyType_ = type;
    if (physics_)
        physics_->OnBodyTypeChanged(*this);
}

glm::vec2 Rigidbody2D::velocity() const {
    return body_ ? ToGlm(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(const glm::vec2& velocity) {
    velocity_ = velocity;
    if (body_)
        body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    // Box2D counts in radians: 180 degrees per second is passed on as about 3.14, and the getter
    // converts back.
    if (body_)
        body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (physics_)
        physics_->OnBodySettingsChanged(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (physics_)
        physics_->OnBodySettingsChanged(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (physics_)
        physics_->OnBodySettingsChanged(*this);
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    if (physics_)
        physics_->OnBodySettingsChanged(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (physics_)
        physics_->OnBodySettingsChanged(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_)
        return;
    simulated_ = simulated;
    if (physics_)
        physics_->OnSimulatedChanged(*this);
}

glm::vec2 Rigidbody2D::position() const {
    // A body just switched on again may still have its parked pose; until it is placed, the
    // transform has the right answer.
    if (body_ && !poseStale_)
        return ToGlm(body_->GetPosition());
    return glm::vec2(transform().position());
}

float Rigidbody2D::rotation() const {
    if (body_ && !poseStale_)
        return glm::degrees(body_->GetAngle());
    return transform().eulerZ();
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_)
        body_->SetAwake(true);
}

void Rigidbody2D::AddForce(const glm::vec2& force, ForceMode2D mode) {
    // Without a body the force is dropped, not kept for later. The `true` below wakes a sleeping
    // body, which would otherwise ignore the force.
    if (!body_)
        return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_)
        return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(const glm::vec2& position) {
    // Only recorded here; a second call before the step replaces the first target. The flag is
    // separate because (0, 0) is a valid target.
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotation_ = degrees;
    hasMoveRotation_ = true;
}

} // namespace engine
