/*
 * Turns each view of the game into one frame's command: pick a goal, plan a move towards it, then
 * decide on bomb and super. The move just planned drives the bomb check, and its stick feeds the
 * next plan.
 */
#include "game/bot/PilotBrain.h"

#include "game/bot/BotAim.h"

namespace Vexa {

namespace {

bool BossInSight(const BotView& view) {
    for (const SeenThing& enemy : view.enemies)
        if (enemy.boss)
            return true;
    return false;
}

} // namespace

PilotBrain::PilotBrain(const BotTuning& tuning) : tuning_(tuning), planner_(tuning) {}

PilotCommand PilotBrain::Decide(const BotView& view, float speed, float time) {
    PilotCommand command;
    if (!view.hasFighter) {
        lastMove_ = {};
        return command;
    }
    lastMove_ = planner_.Plan(view, PickGoal(view, tuning_), speed, lastMove_.stick);
    command.stick = lastMove_.stick;
    // Fire stays held: letting go would also slow the fighter to its charging speed.
    command.fire = true;
    // `lastBomb_` starts at minus infinity, so the first bomb passes any finite cooldown.
    if (lastMove_.firstHit <= tuning_.bombWhenHitWithin &&
        time - lastBomb_ >= tuning_.bombCooldown) {
        command.bomb = true;
        lastBomb_ = time;
    }
    if (BossInSight(view) && time - lastSuper_ >= tuning_.superCooldown) {
        command.super = true;
        lastSuper_ = time;
    }
    return command;
}

} // namespace Vexa
