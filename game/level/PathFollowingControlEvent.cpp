/*
 * Applies a set of switchable changes to the path follower on the triggered object, such as a new
 * speed, direction, path or position. OnTriggered() gets the follower's own budgets from
 * StateFor(), which creates them on first contact, and spends from them when it reverses or jumps.
 * StateOf() reads the same table without creating anything. An object without a PathFollower gets
 * a warning and none of these changes.
 */
#include "game/level/PathFollowingControlEvent.h"

#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/effects/GamePlayCamera.h"
#include "game/movement/EventPoint.h"
#include "game/movement/PathFollower.h"

namespace Vexa {

ENGINE_REFLECT(PathFollowingControlEvent, EventBase, r) {
    using E = PathFollowingControlEvent;
    r.Field("overrideFollowDirection", &E::overrideFollowDirection);
    r.Field("followDirection", &E::followDirection);
    r.Field("speedChange", &E::speedChange);
    r.Field("newSpeed", &E::newSpeed);
    r.Field("acceleration", &E::acceleration);
    r.Field("moveDirectionChange", &E::moveDirectionChange);
    r.Field("reverseCount", &E::reverseCount, engine::AtLeast(0).Warn());
    r.Field("reverseMove", &E::reverseMove);
    r.Field("changePath", &E::changePath);
    r.Field("newPathName", &E::newPathName);
    r.Field("jumpTo", &E::jumpTo);
    r.Field("jumpToPosition", &E::jumpToPosition);
    r.Field("jumpToContorlPointName", &E::jumpToContorlPointName);
    r.Field("jumpCount", &E::jumpCount, engine::AtLeast(0).Warn());
    r.Field("shaking", &E::shaking);
    r.Field("shakeDes", &E::shakeDes);
}

const PathFollowingControlEvent::FollowerState*
PathFollowingControlEvent::StateOf(const engine::GameObject* follower) const {
    if (!follower)
        return nullptr;
    const auto it = states_.find(follower->instanceId());
    return it == states_.end() ? nullptr : &it->second;
}

// Budgets are copied from the settings at a follower's first trigger, so changing reverseCount or
// jumpCount later does not affect followers already in the table. The sweep for gone objects runs
// only when a new one arrives.
PathFollowingControlEvent::FollowerState&
PathFollowingControlEvent::StateFor(const engine::GameObject& follower) {
    const engine::ObjectId id = follower.instanceId();
    if (const auto it = states_.find(id); it != states_.end())
        return it->second;
    // A new follower: forget the ones that are gone, so the table does not grow without end.
    std::erase_if(states_, [](const auto& entry) {
        return engine::ObjectTable::Resolve(entry.first) == nullptr;
    });
    return states_.emplace(id, FollowerState{jumpCount, reverseCount}).first->second;
}

void PathFollowingControlEvent::OnTriggered(float& t, engine::GameObject* gameObject,
                                            const EventPoint* ept) {
    // Runs before the follower check, so the base class handling happens for objects without a
    // PathFollower too.
    EventBase::OnTriggered(t, gameObject, ept);
    auto* follower = gameObject ? gameObject->GetComponent<PathFollower>() : nullptr;
    if (!follower) {
        engine::Log::Warning("[PathFollowingControlEvent] {0}: no PathFollower on {1}",
                             LogName(this), LogName(gameObject));
        return;
    }
    FollowerState& state = StateFor(*gameObject);
    if (overrideFollowDirection)
        follower->followDirection = followDirection;
    if (speedChange) {
        follower->targetSpeed = FzFloatExprValue(newSpeed);
        follower->accelleration = FzFloatExprValue(acceleration);
    }
    // Without a point (a hub trigger) the position is left alone.
    if (moveDirectionChange && state.reverseCount > 0 && ept) {
        // With reverseCount 2, the first two triggers at a point take the budget from 2 to 1 to 0,
        // and the third leaves direction and `t` alone.
        --state.reverseCount;
        // `t` is a reference: the caller gets back the point's own position in place of the one it
        // passed in.
        t = ept->positionOnPath;
        follower->reverseMove = reverseMove;
    }
    // Comes before the jump, so with both set the jump is asked for after the switch to the new
    // path.
    if (changePath)
        follower->ChangePath(newPathName);
    // At the default jumpCount of 0, setting jumpTo alone does nothing.
    if (jumpTo && state.jumpCount > 0) {
        // Spent budgets stay at 0 rather than counting down without end.
        --state.jumpCount;
        if (!jumpToContorlPointName.empty())
            follower->JumpToControlPoint(jumpToContorlPointName);
        else
            follower->JumpTo(jumpToPosition);
    }
    // Draws on no budget, so it repeats on each trigger that finds a follower.
    if (shaking)
        GamePlayCamera::ShakeCamera(shakeDes);
}

} // namespace Vexa
