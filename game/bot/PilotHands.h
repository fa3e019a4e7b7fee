#pragma once

#include "game/bot/PilotBrain.h"

namespace engine {
class ScriptedInput;
}

namespace Vexa {

// The pilot's hands on the same input a player uses: the stick on the "Horizontal" and
// "Vertical" axes, and the named buttons "Fire", "Bomb" and "Super". Fire is held; a bomb or
// super press is held for one frame and let go on the next. Events are queued for the next
// frame and only for what changed.
class PilotHands {
public:
    void Apply(const PilotCommand& command, engine::ScriptedInput& input);

private:
    static void Hold(const char* button, bool& held, bool wanted, engine::ScriptedInput& input);

    PilotCommand held_;
};

} // namespace Vexa
