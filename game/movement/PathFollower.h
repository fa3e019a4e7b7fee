#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

// Drives an object along named paths. Path events steer it through these fields and
// operations; the stepping along the paths derives from it.
class PathFollower : public engine::Behaviour {
public:
    // Turn the object so that its downward axis points along the direction of travel.
    bool followDirection = false;
    // Travel towards decreasing distance.
    bool reverseMove = false;
    // Change of speed per second.
    FzFloatExprValue accelleration{1000.0f};
    // Speed to approach.
    FzFloatExprValue targetSpeed{1.0f};

    // Follows the cached path of that name from its start (unchanged when none has it).
    virtual void ChangePath(std::string_view pathName) = 0;
    // Moves to the control point of that name on the current path (unchanged when none has it).
    virtual void JumpToControlPoint(std::string_view name) = 0;
    // Sets the distance from the start of the current path.
    virtual void JumpTo(float position) = 0;

protected:
    PathFollower() = default;
};

} // namespace Vexa
