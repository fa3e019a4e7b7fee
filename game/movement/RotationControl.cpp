/*
 * Turns or spins an object about z once per physics step, either by writing its angle or by
 * applying torque to its 2D body. The direct route ramps a stored turn speed and applies buffs on
 * top of it; the torque route uses neither. Start and leaving a pool set the stored speed back to
 * its initial value.
 */
#include "game/movement/RotationControl.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/buffs/BuffContainer.h"
#include "game/movement/MoveSpeedBuff.h"
#include "game/movement/VectorMath.h"

namespace Vexa {

namespace {

// Closer than this (degrees) a physics-driven turn has arrived.
constexpr float kArrivedDegrees = 0.001f;

} // namespace

ENGINE_REFLECT(RotationControl, engine::Behaviour, r) {
    using R = RotationControl;
    // Negative speeds, rates or torques would turn the object away from its target.
    r.Field("spinDir", &R::spinDir)
        .Field("targetRotation", &R::targetRotation)
        .Field("rotateSpeed", &R::rotateSpeed, engine::AtLeast(0).Warn())
        .Field("targetRotateSpeed", &R::targetRotateSpeed, engine::AtLeast(0).Warn())
        .Field("rotateAcceralation", &R::rotateAcceralation, engine::AtLeast(0).Warn())
        .Field("spining", &R::spining)
        .Field("rotateRigidBody", &R::rotateRigidBody)
        .Field("rotatingToruqe", &R::rotatingToruqe, engine::AtLeast(0).Warn());
}

// For 180 degrees per second this gives 180 * 100 * π / 360, about 157.08.
float RotationControl::RotateSpeedToTourque(float speed) {
    return speed * 100 * std::numbers::pi_v<float> / 360;
}

// Restarts the ramp for a reused object, which would otherwise go on at the speed its last use
// ended with. A random spin direction already drawn is kept.
void RotationControl::OnUnpooled() {
    currentRotateSpeed_ = rotateSpeed.Eval(nullptr);
}

void RotationControl::OnEnable() {
    FindCollaborators();
}

void RotationControl::FindCollaborators() {
    buffContainer_ = FindMoveSpeedContainer(gameObject());
    body_ = GetComponent<engine::Rigidbody2D>();
}

void RotationControl::Start() {
    FindCollaborators();
    currentRotateSpeed_ = rotateSpeed.Eval(nullptr);
}

int RotationControl::SpinDirection() {
    switch (spinDir) {
    case SpinDir::CCW:
        return 1;
    case SpinDir::CW:
        return -1;
    case SpinDir::Random:
        break;
    }
    // Zero means not drawn yet. The draw is stored so that a Random spin does not change direction
    // from step to step.
    if (currentSpinDir_ == 0)
        currentSpinDir_ = world().random().Range(0, 2) == 0 ? -1 : 1;
    return currentSpinDir_;
}

void RotationControl::FixedUpdate() {
    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    // fmod keeps the sign, so 725 becomes 5 and -450 becomes -90; the reduced value replaces the
    // field.
    targetRotation = std::fmod(targetRotation, 360.0f);
    const float current = transform().eulerZ();
    engine::Rigidbody2D* body = body_.get();
    // Without a body, rotateRigidBody has no effect and the transform is turned instead.
    if (rotateRigidBody && body)
        StepRigidBody(*body, current, dt);
    else
        StepTransform(current, dt);
}

void RotationControl::StepRigidBody(engine::Rigidbody2D& body, float current, float dt) {
    if (spining) {
        body.AddTorque(rotatingToruqe * static_cast<float>(SpinDirection()));
        return;
    }
    // At 350 with target 10, apart is 340 and left becomes 20. Since apart exceeds 180 and current
    // is the larger, the torque below is positive: the turn runs up through 360.
    const float apart = std::abs(current - targetRotation);
    float left = std::fmod(apart, 360.0f);
    if (left > 180)
        left = 360 - left;
    if (left < kArrivedDegrees)
        return;
    const bool counterClockwise =
        (current <= targetRotation && apart <= 180) || (current > targetRotation && apart > 180);
    // The body would cover the rest within this step, so it is stopped and put on the target
    // instead of swinging past. At 90 degrees per second and a step of 0.02 s it covers 1.8
    // degrees, enough for 1.5 left.
    if (left < std::abs(body.angularVelocity() * dt)) {
        body.SetAngularVelocity(0);
        transform().SetEulerZ(targetRotation);
        return;
    }
    body.AddTorque(counterClockwise ? rotatingToruqe : -rotatingToruqe);
}

void RotationControl::StepTransform(float current, float dt) {
    currentRotateSpeed_ =
        MoveTowards(currentRotateSpeed_, targetRotateSpeed.Eval(nullptr), rotateAcceralation * dt);
    // The buff changes this step's turn, not the speed kept for the next one.
    const float turn = BuffedMoveSpeed(buffContainer_, currentRotateSpeed_) * dt;
    if (spining) {
        transform().SetEulerZ(current + turn * static_cast<float>(SpinDirection()));
        return;
    }
    // From 350 to 10 delta is +20, so a turn of 2 leads to 352. Once the turn covers the gap the
    // angle is set exactly, which avoids swinging back and forth around the target.
    const float delta = DeltaAngle(current, targetRotation);
    if (delta == 0 || std::abs(delta) <= turn)
        transform().SetEulerZ(targetRotation);
    else
        transform().SetEulerZ(current + std::copysign(turn, delta));
}

} // namespace Vexa
