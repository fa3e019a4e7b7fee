#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class World;

// Where input comes from: the SDL event queue, a script or a replay. Polled once per frame,
// at the start of the frame, before any physics step.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Appends what happened since the previous poll, in order.
    virtual void Poll(World& world, std::vector<InputEvent>& out) = 0;
    // Gamepad vibration: motor strengths in [0, 1] for `milliseconds`. Ignored without a pad.
    virtual void Rumble(float /*low*/, float /*high*/, int /*milliseconds*/) {}
};

} // namespace engine
