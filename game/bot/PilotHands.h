#pragma once

#include "engine/input/Key.h"
#include "game/bot/PilotBrain.h"

namespace engine {
class ScriptedInput;
}

namespace Vexa {

// The pilot's hands on the same input a player uses: the stick on the "Horizontal" and
// "Vertical" axes, and the keys of the fire, bomb and super-weapon buttons. Fire is held; a
// bomb or super press is held for one frame and let go on the next. Events are queued for the
// next frame and only for what changed.
class PilotHands {
public:
    struct Keys {
        engine::Key fire = engine::Key::Space;
        engine::Key bomb = engine::Key::B;
        engine::Key super = engine::Key::V;
    };

    PilotHands() = default;
    explicit PilotHands(Keys keys) : keys_(keys) {}

    void Apply(const PilotCommand& command, engine::ScriptedInput& input);

private:
    void Hold(engine::Key key, bool& held, bool wanted, engine::ScriptedInput& input);

    Keys keys_;
    PilotCommand held_;
};

} // namespace Vexa
