#pragma once

#include <limits>

#include <glm/vec2.hpp>

#include "game/bot/BotTuning.h"
#include "game/bot/BotView.h"
#include "game/bot/DodgePlanner.h"

namespace Vexa {

// What the pilot's hands do in the next frame.
struct PilotCommand {
    glm::vec2 stick{0, 0};
    // Held while there is a fighter.
    bool fire = false;
    // One press each.
    bool bomb = false;
    bool super = false;

    friend bool operator==(const PilotCommand&, const PilotCommand&) = default;
};

// The pilot's decisions from what it sees: where to go, the move that gets there without being
// hit, and when to spend a bomb (cornered) or the super weapon (a boss); fire is always on. Its
// only memory is the last stick and when it last spent each.
class PilotBrain {
public:
    explicit PilotBrain(const BotTuning& tuning);

    // `speed`: the fighter's world units per second at full stick; `time`: game seconds now.
    PilotCommand Decide(const BotView& view, float speed, float time);

    const PlannedMove& lastMove() const { return lastMove_; }

private:
    static constexpr float kNever = -std::numeric_limits<float>::infinity();

    BotTuning tuning_;
    DodgePlanner planner_;
    PlannedMove lastMove_;
    float lastBomb_ = kNever;
    float lastSuper_ = kNever;
};

} // namespace Vexa
