#pragma once

#include <glm/vec2.hpp>

#include "game/bot/BotTuning.h"
#include "game/bot/BotView.h"

namespace Vexa {

// The enemy to shoot at: a boss part before anything else (bosses hold the level), then the
// enemy above the fighter that is quickest to get under; null when no enemy is on screen.
const SeenThing* PickTarget(const BotView& view);

// Where the fighter wants to be, in view coordinates: under its target at cruise height (and
// at least the standoff below it), or at a pickup when there is no enemy or one is near, or at
// cruise height in the middle.
glm::vec2 PickGoal(const BotView& view, const BotTuning& tuning);

} // namespace Vexa
