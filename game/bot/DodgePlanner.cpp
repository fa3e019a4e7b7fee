/*
 * Rates a fixed set of stick positions by simulating each over the horizon and returns the
 * cheapest. The constructor builds the candidates once; Plan first narrows the view to the threats
 * that can matter, then Rate adds up Danger, goal distance and EdgeCost along each path. The
 * threats are pointers into the view's lists, so they hold only for the Plan call that gathered
 * them.
 */
#include "game/bot/DodgePlanner.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Vexa {

namespace {

// Gap between a circle and a box; negative when they overlap.
float Clearance(glm::vec2 at, float radius, glm::vec2 center, glm::vec2 halfSize) {
    // Per axis, how far the centre lies outside the box, 0 when within its extent. For a centre
    // inside the box the result is -radius, however deep it is.
    const glm::vec2 outside = glm::max(glm::abs(at - center) - halfSize, glm::vec2(0, 0));
    return glm::length(outside) - radius;
}

} // namespace

DodgePlanner::DodgePlanner(const BotTuning& tuning) : tuning_(tuning) {
    // Standing still comes first and full strength next; since Plan replaces the best only on a
    // strictly lower cost, this order settles ties.
    candidates_.push_back({0, 0});
    const float strengths[] = {1.0f, tuning_.slowStick, tuning_.fineStick};
    for (float strength : strengths)
        for (int i = 0; i < tuning_.directions; ++i) {
            const float angle =
                6.2831853f * static_cast<float>(i) / static_cast<float>(tuning_.directions);
            candidates_.push_back(strength * glm::vec2(std::cos(angle), std::sin(angle)));
        }
}

// Keeps what could close the gap if it flew straight at the fighter. With the defaults and a speed
// of 10, reach is 10 * 0.5 + 0.7 = 5.7; a shot at 8 units a second travels 4, so it counts when
// its gap is below 9.7.
void DodgePlanner::GatherThreats(const BotView& view, float reach) {
    threats_.clear();
    const auto gather = [&](const std::vector<SeenThing>& things) {
        for (const SeenThing& thing : things) {
            const float travel = glm::length(thing.velocity) * tuning_.horizon;
            if (Clearance(view.fighter, view.fighterRadius, thing.center, thing.halfSize) - travel <
                reach)
                threats_.push_back(&thing);
        }
    };
    gather(view.enemies);
    gather(view.shots);
}

float DodgePlanner::Danger(glm::vec2 at, float radius, float t, float& firstHit) const {
    float danger = 0;
    for (const SeenThing* thing : threats_) {
        const float gap =
            Clearance(at, radius, thing->center + thing->velocity * t, thing->halfSize);
        // Zero counts as a touch, which also covers a fighter of radius 0 inside a box.
        if (gap <= 0) {
            danger += tuning_.hitPenalty;
            firstHit = std::min(firstHit, t);
        } else if (gap < tuning_.safeMargin) {
            // Grows with the square of the closeness: a gap of 0.35 with a margin of 0.7 costs
            // 0.25.
            const float near = 1 - gap / tuning_.safeMargin;
            danger += near * near;
        }
    }
    return danger;
}

float DodgePlanner::EdgeCost(glm::vec2 at, float radius, glm::vec2 area) const {
    const float gaps[] = {at.x - radius, area.x - at.x - radius, at.y - radius,
                          area.y - at.y - radius};
    float cost = 0;
    for (float gap : gaps)
        if (gap < tuning_.edgeMargin) {
            // A gap below 0 counts as 0, so one side costs at most 1, while a corner adds up two
            // sides. A gap of 0.25 with a margin of 1 costs 0.5625.
            const float near = 1 - std::max(gap, 0.0f) / tuning_.edgeMargin;
            cost += near * near;
        }
    return cost;
}

DodgePlanner::Score DodgePlanner::Rate(const BotView& view, glm::vec2 stick, glm::vec2 goal,
                                       float speed, glm::vec2 lastStick) const {
    const float radius = view.fighterRadius;
    // The fighter cannot leave the play area.
    const glm::vec2 low(std::min(radius, 0.5f * view.area.x), std::min(radius, 0.5f * view.area.y));
    // low is at most half the area and high at least low, so the clamp keeps a valid range even
    // when the fighter is larger than the area.
    const glm::vec2 high = glm::max(view.area - low, low);
    float danger = 0, goalDistance = 0, edge = 0;
    float firstHit = std::numeric_limits<float>::infinity();
    // Starts at 1, as the position at time 0 is the same for every candidate.
    for (int k = 1; k <= tuning_.samples; ++k) {
        const float t =
            tuning_.horizon * static_cast<float>(k) / static_cast<float>(tuning_.samples);
        const glm::vec2 at = glm::clamp(view.fighter + stick * speed * t, low, high);
        // With a falloff of 0.25 a touch at 0.25 s counts half and one at 0.5 s a third, so a late
        // hit is preferred to an early one.
        danger += Danger(at, radius, t, firstHit) / (1 + t / tuning_.dangerFalloff);
        goalDistance += glm::length(at - goal);
        edge += EdgeCost(at, radius, view.area);
    }
    const float samples = static_cast<float>(tuning_.samples);
    // The path's sums are averaged so that the weights keep their meaning when samples changes;
    // the turn is made once and stays outside the mean.
    const float cost =
        (danger + tuning_.goalWeight * goalDistance + tuning_.edgeWeight * edge) / samples +
        tuning_.turnWeight * glm::length(stick - lastStick);
    return {cost, firstHit};
}

PlannedMove DodgePlanner::Plan(const BotView& view, glm::vec2 goal, float speed,
                               glm::vec2 lastStick) {
    GatherThreats(view, speed * tuning_.horizon + tuning_.safeMargin);
    PlannedMove best;
    bool first = true;
    for (glm::vec2 stick : candidates_) {
        const Score score = Rate(view, stick, goal, speed, lastStick);
        // The default cost of 0 would beat nearly every real one, so the first candidate is taken
        // unconditionally.
        if (first || score.cost < best.cost) {
            best = {stick, score.cost, score.firstHit};
            first = false;
        }
    }
    return best;
}

} // namespace Vexa
