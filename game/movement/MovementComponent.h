#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentsStamp.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "game/pool/IPoolAware.h"
#include "game/script/FzExprValue.h"

namespace engine {
class Rigidbody2D;
} // namespace engine

namespace Vexa {

class BuffContainer;

// The general mover. Every physics step its speed approaches the scripted target speed (buffed
// by "movespeed") and it heads for `destination`, or straight along its up axis; optionally it
// is carried by the level's scrolling and bounces off the playable rectangle's edges a limited
// number of times. With `useRigidBody` its physics body moves it instead, and the mover only
// adds the scrolling force and reflects the body's velocity at the edges.
class MovementComponent : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(MovementComponent)
public:
    // World point to move to.
    glm::vec3 destination{0.0f};
    // Current speed, world units per second.
    float speed = 0;
    // Change of speed per second.
    FzFloatExprValue acceleration{0.0f};
    // Speed to approach (GetTargetSpeed / SetTargetSpeed).
    FzFloatExprValue targetSpeed{0.0f};
    // Head along the object's own up axis instead of to `destination`.
    bool forwardByRotation = false;
    bool moveWithLevelScrolling = false;
    // Share of the scrolling applied to the object (the destination gets all of it).
    float moveWithLevelScrollingPercent = 1;
    // Per-axis factor on each step's movement.
    glm::vec3 moveMask{1.0f, 1.0f, 1.0f};
    bool useRigidBody = false;
    // Force factor of the scrolling for physics-driven objects.
    float moveWithLevelScrollingForce = 1;
    bool bounceOnEdge = false;
    // Bounces allowed; the edges stop reflecting once that many happened.
    int bounceCount = 0;
    // Raised on every step that ends exactly on `destination`.
    engine::Event<> OnDestinationReached;

    // `targetSpeed` under the object's "movespeed" buffs.
    float GetTargetSpeed() const;
    // `targetSpeed` becomes the constant `value`.
    void SetTargetSpeed(float value);

    // Position at the start of the last step.
    const glm::vec3& previousPosition() const { return previousPosition_; }
    int bouncedCount() const { return bouncedCount_; }

    void OnPooled() override {}
    void OnUnpooled() override;

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // The rectangle to bounce in while bounces are left; none without a level or while the
    // playable rectangle has no area (before a section has joined).
    std::optional<engine::Rect> BounceEdges() const;
    // The step of a physics-driven mover: scrolling force, velocity reflected at the edges.
    void StepRigidBody(const std::optional<engine::Rect>& edges, float dt);
    void ApproachTargetSpeed(float dt);
    // Mirrors the heading from `p` to the destination at each edge that `q` reached, counting
    // the bounces, and turns the object along the new heading.
    void Bounce(const glm::vec3& p, const glm::vec3& q, const engine::Rect& edges);

    glm::vec3 previousPosition_{0.0f};
    int bouncedCount_ = 0;
    // Looked up when enabled and again at start, when components added along with this one
    // are in place; a pooled copy keeps them while its components stay the same.
    void FindCollaborators();
    engine::ComponentsStamp collaboratorsStamp_;
    engine::Ref<BuffContainer> buffContainer_;
    engine::Ref<engine::Rigidbody2D> body_;
};

} // namespace Vexa
