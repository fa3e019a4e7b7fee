#pragma once

#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "game/bot/BotTuning.h"
#include "game/bot/BotView.h"

namespace Vexa {

// The move the planner chose and what it expects of it.
struct PlannedMove {
    // Stick position, each axis in [-1, 1].
    glm::vec2 stick{0, 0};
    float cost = 0;
    // Seconds until the chosen move touches something that hurts; infinity when it stays clear
    // for the whole horizon.
    float firstHit = std::numeric_limits<float>::infinity();
};

// Chooses the stick position for the next frame: each candidate (still, or one of the
// directions at three strengths) is held for the horizon while every enemy and shot keeps its
// speed; the cheapest mix of danger, distance to the goal, nearness to the sides and change of
// stick wins. Ties go to the earlier candidate, so the choice never depends on anything but the
// view.
class DodgePlanner {
public:
    explicit DodgePlanner(const BotTuning& tuning);

    // `goal` in view coordinates; `speed` is the fighter's world units per second at full stick.
    PlannedMove Plan(const BotView& view, glm::vec2 goal, float speed, glm::vec2 lastStick);

    const std::vector<glm::vec2>& candidates() const { return candidates_; }

private:
    struct Score {
        float cost;
        float firstHit;
    };

    void GatherThreats(const BotView& view, float reach);
    Score Rate(const BotView& view, glm::vec2 stick, glm::vec2 goal, float speed,
               glm::vec2 lastStick) const;
    float Danger(glm::vec2 at, float radius, float t, float& firstHit) const;
    float EdgeCost(glm::vec2 at, float radius, glm::vec2 area) const;

    BotTuning tuning_;
    std::vector<glm::vec2> candidates_;
    // Enemies and shots that can come near within the horizon.
    std::vector<const SeenThing*> threats_;
};

} // namespace Vexa
