#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/loadout/SocketContainer.h"

namespace Vexa {

// Flies its object to a socket of another object (an installed loadout to its slot on the
// fighter) and hovers there at a random offset within the guarding radius: every physics step
// it speeds up gradually to a limit that grows with the distance to go (and is capped near the
// socket), slows down at once, and picks a new offset whenever it arrives.
class FollowingMovement : public engine::Behaviour {
    ENGINE_OBJECT(FollowingMovement)
public:
    engine::Ref<engine::GameObject> followingObject;
    // Set by the assembler to the loadout's slot name; resolved at start.
    std::string followingSocketName;
    float maxSpeed = 0;
    // The current hovering offset from the socket.
    glm::vec2 setalOffset{0.0f};
    // Speed limit inside the guarding radius.
    float guardingMaxSpeed = 0;
    // Distance at which the speed limit reaches maxSpeed.
    float speedProjectiongRange = 0;
    float acceleration = 0;
    float currentSpeed = 0;
    // Exponent of the limit's rise with the distance.
    float speedCurve = 0;
    float minimalSpeed = 0;
    float guardingRadius = 0;
    // Sit on the socket itself, without flying or hovering.
    bool fixedOnSocket = false;

    // A new hovering offset: a random point of the guarding circle.
    void PickRandomSetalOffset();

    bool inGuardingRadius() const;
    // From the object to the socket (x, y).
    glm::vec2 vectorToFollowingSocket() const;
    // Where it flies: the socket plus the hovering offset.
    glm::vec2 targetLocation() const;
    glm::vec2 vectorToTargetLocation() const;
    // The distance to the target over speedProjectiongRange, clamped to [0, 1].
    float normalizedDistanceTotargetLocation() const;

    // The socket found at start, if any.
    const std::optional<Socket>& followingSocket() const { return followingSocket_; }
    // The followed object's position at the last step.
    const glm::vec3& lastFollowingObjectPosition() const { return lastFollowingObjectPosition_; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    glm::vec2 Position2D() const;
    // The socket's world point: the resolved socket on the followed object, else as
    // SocketContainer::GetSocketWorldPosition names it.
    glm::vec2 SocketPoint(const engine::GameObject& host) const;

    std::optional<Socket> followingSocket_;
    glm::vec3 lastFollowingObjectPosition_{0.0f};
};

} // namespace Vexa
