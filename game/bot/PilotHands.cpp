#include "game/bot/PilotHands.h"

#include "engine/input/ScriptedInput.h"

namespace Vexa {

void PilotHands::Hold(const char* button, bool& held, bool wanted, engine::ScriptedInput& input) {
    if (held == wanted)
        return;
    input.HoldButton(button, wanted);
    held = wanted;
}

void PilotHands::Apply(const PilotCommand& command, engine::ScriptedInput& input) {
    if (command.stick.x != held_.stick.x)
        input.SetAxis("Horizontal", command.stick.x);
    if (command.stick.y != held_.stick.y)
        input.SetAxis("Vertical", command.stick.y);
    held_.stick = command.stick;
    Hold("Fire", held_.fire, command.fire, input);
    // A press held last frame is let go first, so that a second press is a new one.
    Hold("Bomb", held_.bomb, command.bomb && !held_.bomb, input);
    Hold("Super", held_.super, command.super && !held_.super, input);
}

} // namespace Vexa
