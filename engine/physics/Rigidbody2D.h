#pragma once

#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentsStamp.h"
#include "engine/log/EnumNames.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
ENGINE_ENUM_NAMES(RigidbodyType2D, Dynamic, Kinematic, Static);

enum class ForceMode2D { Force, Impulse };
ENGINE_ENUM_NAMES(ForceMode2D, Force, Impulse);

// A Box2D body for its object and the colliders below it that have no nearer body. Dynamic
// bodies are simulated and write their pose back to the transform after each physics step;
// kinematic and static bodies follow their transform (and kinematic ones their velocity).
// Angles are in degrees, angular velocities in degrees per second; torques are in Box2D's
// units (newton-metres, radians).
class Rigidbody2D final : public Component {
    ENGINE_OBJECT(Rigidbody2D)
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    glm::vec2 velocity() const;
    void SetVelocity(const glm::vec2& velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Linear damping: the velocity falls by the factor 1 / (1 + dt * drag) every step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Multiplies the world's gravity (Physics2D::gravity(), zero by default).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // A body that is not simulated neither moves nor touches anything; its colliders report
    // exits as if disabled.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // The body's pose: after a step, the pose the transform was given.
    glm::vec2 position() const;
    float rotation() const;
    bool IsAwake() const;
    void WakeUp();

    void AddForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to `position` during the next physics step, sweeping through what lies
    // between (a velocity for one step, not a teleport); its own velocity is kept.
    void MovePosition(const glm::vec2& position);
    void MoveRotation(float degrees);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    glm::vec2 velocity_{0, 0};
    float angularVelocity_ = 0;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool freezeRotation_ = false;
    bool simulated_ = true;

    // Bookkeeping of the world's Physics2D while the component is live.
    Physics2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    int index_ = -1; // in the live list, or in the parked list while parked
    // Switched off, the Box2D body is kept (disabled, without fixtures) for the next switch on,
    // so a pooled copy does not destroy and create one at every give back and take.
    Physics2D* home_ = nullptr;
    b2Body* parkedBody_ = nullptr;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    glm::vec2 movePosition_{0, 0};
    float moveRotation_ = 0;
    glm::vec2 keptVelocity_{0, 0}; // own velocities while a move drives the body
    float keptAngularVelocity_ = 0;
    // The pose last written to the transform, so an unmoved body leaves it untouched.
    glm::vec2 writtenPosition_{0, 0};
    float writtenAngle_ = 0;
    // Switched on again, the body keeps its parked pose until the next step places it (or its
    // pose is asked for): a pooled copy is placed right after its take anyway.
    bool poseStale_ = false;
    // The mass given to the Box2D body while it had no fixtures (NaN: none since its type or
    // fixtures changed), so a parked body switched on again skips setting the same mass.
    float massApplied_ = std::numeric_limits<float>::quiet_NaN();
    // Colliders hung on this body; none (the usual case at a give back, the colliders having
    // parked first) lets the body leave without looking for colliders to hand on.
    int boundColliders_ = 0;
    // The colliders of a childless object (a pooled copy), kept while its components stay the
    // same, so switching on does not search them again.
    std::vector<Collider2D*> ownColliders_;
    ComponentsStamp ownCollidersStamp_;
    bool soleBody_ = false; // the only Rigidbody2D of its object (as ownColliders_ was found)
};

} // namespace engine
