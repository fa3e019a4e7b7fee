#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/ObjectIdHash.h"
#include "game/level/EventBase.h"

namespace Vexa {

// Steers the triggered object's path follower: its facing, speed, direction, path and position.
// Reversing and jumping draw on budgets kept per follower object, so a point can bounce or
// jump each follower a set number of times.
class PathFollowingControlEvent : public EventBase {
    ENGINE_OBJECT(PathFollowingControlEvent)
public:
    struct FollowerState {
        int jumpCount = 0;
        int reverseCount = 0;
    };

    bool overrideFollowDirection = false;
    bool followDirection = false;
    bool speedChange = false;
    float newSpeed = 0;
    float acceleration = 0;
    bool moveDirectionChange = false;
    // Reversals per follower; the default acts practically every time.
    std::int16_t reverseCount = 30000;
    bool reverseMove = false;
    bool changePath = false;
    std::string newPathName;
    bool jumpTo = false;
    // Used when `jumpToContorlPointName` is empty.
    float jumpToPosition = 0;
    std::string jumpToContorlPointName;
    // Jumps per follower.
    int jumpCount = 0;
    // Camera shake by the name `shakeDes`.
    bool shaking = false;
    std::string shakeDes;

    void OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept) override;

    // The budgets left to a follower object; null before its first trigger.
    const FollowerState* StateOf(const engine::GameObject* follower) const;

private:
    FollowerState& StateFor(const engine::GameObject& follower);

    // Keyed by object identity: a destroyed follower's entry never matches a later object.
    std::unordered_map<engine::ObjectId, FollowerState, engine::ObjectIdHash> states_;
};

} // namespace Vexa
