#include "game/bot/BotAim.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Vexa {

namespace {

// Lower is better. Enemies already below the fighter cannot be hit by shots going up.
float TargetScore(const SeenThing& enemy, glm::vec2 fighter) {
    const float above = enemy.center.y - fighter.y;
    float score = std::abs(enemy.center.x - fighter.x) + 0.25f * std::abs(above);
    if (above < 0.5f)
        score += 1000;
    if (enemy.boss)
        score -= 10000;
    return score;
}

const SeenThing* NearestPickup(const BotView& view) {
    const SeenThing* nearest = nullptr;
    float best = 0;
    for (const SeenThing& pickup : view.pickups) {
        const float distance = glm::length(pickup.center - view.fighter);
        if (!nearest || distance < best) {
            nearest = &pickup;
            best = distance;
        }
    }
    return nearest;
}

} // namespace

const SeenThing* PickTarget(const BotView& view) {
    const SeenThing* target = nullptr;
    float best = 0;
    for (const SeenThing& enemy : view.enemies) {
        const float score = TargetScore(enemy, view.fighter);
        if (!target || score < best) {
            target = &enemy;
            best = score;
        }
    }
    return target;
}

glm::vec2 PickGoal(const BotView& view, const BotTuning& tuning) {
    const SeenThing* target = PickTarget(view);
    const SeenThing* pickup = NearestPickup(view);
    glm::vec2 goal(0.5f * view.area.x, tuning.cruiseHeight * view.area.y);
    if (pickup && (!target || glm::length(pickup->center - view.fighter) < tuning.pickupReach)) {
        goal = pickup->center;
    } else if (target) {
        goal.x = target->center.x;
        // Down towards the bottom only to keep the standoff from a target above; one that is
        // level or lower is left to the dodging.
        if (target->center.y > goal.y)
            goal.y = std::min(goal.y, target->center.y - tuning.standoff);
    }
    // Keep the goal where the fighter fits and is not pinned to a side.
    const float inset = std::min(tuning.edgeMargin + view.fighterRadius, 0.5f * view.area.x);
    goal.x = std::clamp(goal.x, inset, view.area.x - inset);
    goal.y = std::clamp(goal.y, std::min(inset, 0.5f * view.area.y),
                        std::max(view.area.y - inset, 0.5f * view.area.y));
    return goal;
}

} // namespace Vexa
