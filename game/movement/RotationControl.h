#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "game/pool/IPoolAware.h"
#include "game/script/FzExprValue.h"

namespace engine {
class Rigidbody2D;
} // namespace engine

namespace Vexa {

class BuffContainer;

// Turns its object about z towards `targetRotation` the short way, or spins it, every physics
// step: through its transform at a turn speed that approaches `targetRotateSpeed` (buffed by
// "movespeed" for each step's turn), or, with `rotateRigidBody`, through torques on its physics
// body. Events set the target and the starting turn speed.
class RotationControl : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(RotationControl)
public:
    enum class SpinDir : std::int32_t { CW = 0, CCW = 1, Random = 2 };

    SpinDir spinDir = SpinDir::CW;
    // Degrees about z.
    float targetRotation = 0;
    // Starting turn speed, degrees per second (read at start and when leaving a pool).
    FzFloatExprValue rotateSpeed;
    FzFloatExprValue targetRotateSpeed;
    // Degrees per second².
    float rotateAcceralation = 0;
    bool spining = false;
    bool rotateRigidBody = false;
    float rotatingToruqe = 0;

    // The torque that turns at `speed`: speed × 100 × π / 360.
    static float RotateSpeedToTourque(float speed);

    // The unbuffed turn speed, degrees per second.
    float currentRotateSpeed() const { return currentRotateSpeed_; }
    // 0 until chosen, then +1 (counter-clockwise) or −1.
    int currentSpinDir() const { return currentSpinDir_; }

    void OnPooled() override {}
    void OnUnpooled() override;

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    int SpinDirection();
    void StepRigidBody(engine::Rigidbody2D& body, float current, float dt);
    void StepTransform(float current, float dt);

    int currentSpinDir_ = 0;
    float currentRotateSpeed_ = 0;
    // Looked up when enabled and again at start, when components added along with this one
    // are in place.
    void FindCollaborators();
    engine::Ref<BuffContainer> buffContainer_;
    engine::Ref<engine::Rigidbody2D> body_;
};

ENGINE_ENUM_NAMES(RotationControl::SpinDir, CW, CCW, Random);

} // namespace Vexa
