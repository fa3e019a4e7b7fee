#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Vexa {

class MovementComponent;

// The bouncing throw: while tossing, the object leaves its parent and bounces around the play
// area; when the toss ends it flies back to the parent it started from and docks there.
// JSON fields: _tossing, chargeEnd, randomInitialDirection, randomInitialAngleStart,
// randomInitialAngleEnd, initialSpeed.
class Toss : public engine::Behaviour {
    ENGINE_OBJECT(Toss)
public:
    bool _tossing = false;
    // The aim point of a throw without a random direction; an ObjectFinder on it places it
    // when the throw starts.
    engine::Ref<engine::GameObject> chargeEnd;
    bool randomInitialDirection = false;
    // Degrees; 0 is straight up, positive angles turn clockwise.
    float randomInitialAngleStart = 0;
    float randomInitialAngleEnd = 0;
    float initialSpeed = 10;

    bool Tossing() const { return _tossing; }
    // Starts (true) or ends (false) a throw; the same value again does nothing.
    void SetTossing(bool tossing);
    const glm::vec2& direction() const { return dir_; }
    engine::GameObject* home() const;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void StartToss();
    void BounceInPlayArea(MovementComponent& mover);
    void Arrived();
    void Unsubscribe();

    glm::vec2 dir_{0.0f, -1.0f};
    engine::Ref<engine::GameObject> oldParent_;
    engine::Ref<MovementComponent> subscribedMover_;
    int reachedHandler_ = -1;
};

} // namespace Vexa
