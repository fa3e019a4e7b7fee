#pragma once

#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"

namespace Vexa {

// How the autopilot flies. Distances in world units, times in game seconds.
struct BotTuning {
    ENGINE_RECORD(BotTuning)
public:
    // --- Dodging: every candidate move is held for `horizon` seconds and checked `samples`
    // times against where each thing on screen will be if it keeps its speed. One sample a
    // physics step (0.02 s) misses no shot that crosses the fighter between two samples.
    float horizon = 0.5f;
    int samples = 25;
    // Directions tried at each of the three stick strengths (full, `slowStick`, `fineStick`).
    int directions = 16;
    float slowStick = 0.4f;
    float fineStick = 0.15f;
    // Gap wanted between the fighter and anything that hurts; closer costs more and more.
    float safeMargin = 0.7f;
    // Cost of a predicted touch, against at most 1 for a near miss.
    float hitPenalty = 20;
    // Later samples count less: weight 1 / (1 + t / dangerFalloff).
    float dangerFalloff = 0.25f;
    // Mean distance to the goal, per world unit.
    float goalWeight = 0.15f;
    // Change of the stick from the last frame, per unit of stick.
    float turnWeight = 0.05f;
    // Distance from the play area's sides the fighter keeps; nearer costs up to `edgeWeight`.
    float edgeMargin = 1.0f;
    float edgeWeight = 0.5f;

    // --- Aiming: the fighter cruises at `cruiseHeight` (fraction of the play area's height)
    // under its target, at least `standoff` below it.
    float cruiseHeight = 0.18f;
    float standoff = 3.0f;
    // A pickup this near is fetched even while enemies are about.
    float pickupReach = 2.5f;

    // --- Bombs and the super weapon.
    // A bomb goes off when even the best move is hit within this time.
    float bombWhenHitWithin = 0.2f;
    float bombCooldown = 3;
    // The super weapon is fired at a boss on screen, at most this often.
    float superCooldown = 8;

    // Faster than this between two looks is a pooled object placed anew, not a movement.
    float maxTrackSpeed = 40;

    // --- Menus, in real seconds: the pause between two clicks, and how long a results page
    // that has shown everything stays up before the bot goes on.
    float menuClickGap = 0.6f;
    float resultsLinger = 3;
};

// The tuning as a data asset (data/assets/bot/autopilot.json).
class AutoPilotTuning final : public engine::DataAsset {
    ENGINE_OBJECT(AutoPilotTuning)
public:
    BotTuning tuning;
};

} // namespace Vexa
