#pragma once

#include "engine/core/WorldSystem.h"
#include "game/bot/BotSight.h"
#include "game/bot/BotTuning.h"
#include "game/bot/BotView.h"
#include "game/bot/MenuPilot.h"
#include "game/bot/PilotBrain.h"
#include "game/bot/PilotHands.h"

namespace engine {
class GameObject;
class ProjectSettings;
} // namespace engine

namespace Vexa {

// The program's --autoplay: a pilot that flies the player's fighter through the world's
// scripted input, as a player's stick and buttons would. At the end of every frame that had a
// physics step it looks at the screen, decides, and queues its input for the next frame;
// outside a level, or without a fighter, its hands rest. On the menus and the results pages
// it clicks its way on (see MenuPilot). It needs the world's input to be a
// ScriptedInput and does nothing otherwise.
class AutoPilot final : public engine::WorldSystem {
public:
    // `drivesMenus`: also click through the menus and results pages (off when the run plays
    // one given level).
    AutoPilot(const engine::ProjectSettings& settings, const BotTuning& tuning,
              bool drivesMenus = true);

    // Adds a pilot to `world` (whose layers must be read already). A window's devices give way
    // to a script, the pilot's hands; the window still closes through its own events.
    static AutoPilot& Install(engine::World& world, const BotTuning& tuning,
                              bool drivesMenus = true);

    void EndOfFrame(engine::World& world) override;

    const BotView& view() const { return view_; }
    const PilotCommand& command() const { return command_; }

    // At full stick, when the fighter does not say.
    static constexpr float kDefaultSpeed = 10;

private:
    static float FighterSpeed(const engine::GameObject& fighter);

    BotSight sight_;
    PilotBrain brain_;
    PilotHands hands_;
    MenuPilot menu_;
    bool drivesMenus_ = true;
    BotView view_;
    PilotCommand command_;
    // Fixed-step time of the last look.
    double lastLook_ = 0;
    bool looked_ = false;
};

} // namespace Vexa
