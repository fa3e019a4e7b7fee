/*
 * Runs the pilot's control loop at the end of a frame: Look fills view_, Decide turns it into
 * command_, and Apply passes that to the world's ScriptedInput. Menu clicks go into the same
 * script beforehand and do not wait for a physics step. Install provides the script when the input
 * has none; without one EndOfFrame returns at once.
 */
#include "game/bot/AutoPilot.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/FighterBase.h"
#include "game/level/LevelInfo.h"

namespace Vexa {

AutoPilot::AutoPilot(const engine::ProjectSettings& settings, const BotTuning& tuning,
                     bool drivesMenus)
    : sight_(settings), brain_(tuning), menu_(tuning), drivesMenus_(drivesMenus) {
    sight_.maxSpeed = tuning.maxTrackSpeed;
}

AutoPilot& AutoPilot::Install(engine::World& world, const BotTuning& tuning, bool drivesMenus) {
    engine::InputSystem* input = engine::InputSystem::For(&world);
    if (input && !input->scripted())
        input->SetSource(std::make_unique<engine::ScriptedInput>());
    auto pilot = std::make_unique<AutoPilot>(world.settings(), tuning, drivesMenus);
    // Taken before the move; the reference stays valid because moving a unique_ptr does not move
    // the pilot it owns.
    AutoPilot& added = *pilot;
    world.AddSystem(std::move(pilot));
    return added;
}

// A fighter without a FighterBase, or with a speed of 0 or less, counts as flying at
// kDefaultSpeed.
float AutoPilot::FighterSpeed(const engine::GameObject& fighter) {
    const auto* ship = fighter.GetComponent<FighterBase>();
    const float speed = ship ? ship->moveSpeed.Eval() : 0.0f;
    return speed > 0 ? speed : kDefaultSpeed;
}

void AutoPilot::EndOfFrame(engine::World& world) {
    engine::InputSystem* input = engine::InputSystem::For(&world);
    engine::ScriptedInput* script = input ? input->scripted() : nullptr;
    if (!script)
        return;
    // Menus run on real time, also while the game's clock stands still.
    if (drivesMenus_)
        menu_.Drive(world, *script);
    const LevelInfo* level = LevelInfo::Find();
    const engine::Physics2D* physics = engine::Physics2D::Get();
    // Things move in the physics steps: a frame without one shows nothing new, and the hands
    // keep what they hold.
    const double now = world.time().fixedTime;
    // looked_ lets the very first look through even when fixedTime is still 0 and dt is therefore
    // 0.
    const float dt = static_cast<float>(now - lastLook_);
    if (dt <= 0 && looked_)
        return;
    lastLook_ = now;
    looked_ = true;
    // Reset first, so that without a level or a fighter the previous decision is not applied
    // again.
    command_ = {};
    if (level && physics) {
        const engine::GameObject* fighter = world.FindWithTag("Player");
        sight_.Look(*physics, level->PlayableRect(), fighter, dt, view_);
        if (fighter)
            command_ = brain_.Decide(view_, FighterSpeed(*fighter), static_cast<float>(now));
    } else {
        view_.Clear();
    }
    hands_.Apply(command_, *script);
}

} // namespace Vexa
