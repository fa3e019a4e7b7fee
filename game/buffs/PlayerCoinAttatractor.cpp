/*
 * Writes a fixed value, factor and bias into its slot and merges repeats by life span alone, so a
 * second pickup can lengthen the effect but never strengthen it.
 */
#include "game/buffs/PlayerCoinAttatractor.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "game/buffs/BuffValue.h"

namespace Vexa {

ENGINE_REFLECT(PlayerCoinAttatractor, BuffObj, r) {
    r.Field("stacks", &PlayerCoinAttatractor::stacks, engine::AtLeast(0).Warn());
}

PlayerCoinAttatractor::PlayerCoinAttatractor() {
    id = "player_coin_attaractor";
    slot = "magnet";
    priority = 1000;
}

void PlayerCoinAttatractor::OnStacked(BuffObj& newObj) {
    lifeSpan = std::max(lifeSpan, newObj.lifeSpan);
}

void PlayerCoinAttatractor::Eval(BuffValue& value) {
    BuffObj::Eval(value);
    // Plain assignments, so whatever buffs evaluated earlier left in these three fields is
    // discarded.
    value.baseValue = 1;
    value.baseValueMultipler = 1;
    value.baseValueBias = 0;
}

std::unique_ptr<BuffObj> PlayerCoinAttatractor::Clone() const {
    return MakeClone<PlayerCoinAttatractor>();
}

} // namespace Vexa
