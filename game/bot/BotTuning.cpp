/*
 * Registers the tuning values with the reflection system, each under its name and with the limits
 * it declares, and then the asset that wraps them. The limits matter to the code that computes
 * with the values, such as DodgePlanner, which divides by several of them without checking.
 */
#include "game/bot/BotTuning.h"

#include "engine/data/Reflect.h"

namespace Vexa {

// safeMargin, dangerFalloff and edgeMargin are divisors in the planner, hence Above(0), and
// samples and directions divide too. Their upper limits bound the work: 64 directions at three
// strengths plus standing still make 193 candidates, against 49 with the defaults, each rated at
// every sample.
ENGINE_REFLECT_RECORD(BotTuning, r) {
    r.Field("horizon", &BotTuning::horizon, engine::Above(0))
        .Field("samples", &BotTuning::samples, engine::InRange(1, 64))
        .Field("directions", &BotTuning::directions, engine::InRange(4, 64))
        .Field("slowStick", &BotTuning::slowStick, engine::InRange(0, 1))
        .Field("fineStick", &BotTuning::fineStick, engine::InRange(0, 1))
        .Field("safeMargin", &BotTuning::safeMargin, engine::Above(0))
        .Field("hitPenalty", &BotTuning::hitPenalty, engine::AtLeast(0).Warn())
        .Field("dangerFalloff", &BotTuning::dangerFalloff, engine::Above(0))
        .Field("goalWeight", &BotTuning::goalWeight, engine::AtLeast(0).Warn())
        .Field("turnWeight", &BotTuning::turnWeight, engine::AtLeast(0).Warn())
        .Field("edgeMargin", &BotTuning::edgeMargin, engine::Above(0))
        .Field("edgeWeight", &BotTuning::edgeWeight, engine::AtLeast(0).Warn())
        .Field("cruiseHeight", &BotTuning::cruiseHeight, engine::InRange(0, 1))
        .Field("standoff", &BotTuning::standoff, engine::AtLeast(0).Warn())
        .Field("pickupReach", &BotTuning::pickupReach, engine::AtLeast(0).Warn())
        .Field("bombWhenHitWithin", &BotTuning::bombWhenHitWithin, engine::AtLeast(0).Warn())
        .Field("bombCooldown", &BotTuning::bombCooldown, engine::AtLeast(0).Warn())
        .Field("superCooldown", &BotTuning::superCooldown, engine::AtLeast(0).Warn())
        .Field("maxTrackSpeed", &BotTuning::maxTrackSpeed, engine::Above(0))
        .Field("menuClickGap", &BotTuning::menuClickGap, engine::AtLeast(0))
        .Field("resultsLinger", &BotTuning::resultsLinger, engine::AtLeast(0));
}

// The whole record is one field here, so a new tuning value is added to the struct and the list
// above only.
ENGINE_REFLECT(AutoPilotTuning, engine::DataAsset, r) {
    r.Field("tuning", &AutoPilotTuning::tuning);
}

} // namespace Vexa
