#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "game/bot/BotTuning.h"

namespace engine {
class GameObject;
class ScriptedInput;
class World;
} // namespace engine
namespace engine::ui {
class Button;
}

namespace Vexa {

// The bot's hand on the menus, clicking with the mouse a player uses: on the main menu it
// chooses the first open level after the one it played last (the first open one to begin
// with, and again once none follows) and presses start; on a results page that has shown
// everything it lingers a moment and presses the button that leaves the level. A click is a
// press on one frame and a release on the next; clicks are at least `menuClickGap` real
// seconds apart.
class MenuPilot {
public:
    explicit MenuPilot(const BotTuning& tuning) : tuning_(tuning) {}

    // Looks at the open windows and queues the next click, if any.
    void Drive(engine::World& world, engine::ScriptedInput& input);

    // The first live, interactable button below `root` whose click calls `method`.
    static engine::ui::Button* FindButtonCalling(const engine::GameObject& root,
                                                 std::string_view method);
    // Where a player would touch the button: its centre in screen points.
    static glm::vec2 ScreenCentre(const engine::ui::Button& button);

    const std::string& lastStartedLevel() const { return lastStartedLevel_; }

private:
    bool DriveResults(double now, engine::ScriptedInput& input);
    bool DriveMainMenu(engine::ScriptedInput& input);
    void Click(const engine::ui::Button& button, engine::ScriptedInput& input);

    BotTuning tuning_;
    double nextClickAt_ = 0;
    bool pressed_ = false;
    // Real time a finished results page was first seen; negative while none is.
    double resultsSeenAt_ = -1;
    std::string lastStartedLevel_;
};

} // namespace Vexa
