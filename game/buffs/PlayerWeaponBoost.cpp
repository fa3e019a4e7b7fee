/*
 * Adds a contribution proportional to its stack count to the fire-rate slot. Eval accumulates into
 * the shared BuffValue instead of assigning, so several buffs in the slot can add up, and
 * OnStacked merges a newcomer by count.
 */
#include "game/buffs/PlayerWeaponBoost.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffValue.h"

namespace Vexa {

ENGINE_REFLECT(PlayerWeaponBoost, BuffObj, r) {
    r.Field("stacks", &PlayerWeaponBoost::stacks, engine::AtLeast(0).Warn())
        .Field("baseValueMultipler", &PlayerWeaponBoost::baseValueMultipler)
        .Field("baseValueBias", &PlayerWeaponBoost::baseValueBias)
        .Field("multipler", &PlayerWeaponBoost::multipler)
        .Field("maxStacks", &PlayerWeaponBoost::maxStacks, engine::AtLeast(1).Warn());
}

PlayerWeaponBoost::PlayerWeaponBoost() {
    slot = "firerate";
    id = "firerate_boost";
    engine::Log::Info("player weapon boost init: stacks {0}", stacks);
}

// With the default maxStacks of 20, 18 stacks meeting 5 give min(20, 23) = 20. The surplus is
// dropped and lifeSpan is not touched.
void PlayerWeaponBoost::OnStacked(BuffObj& newObj) {
    // Another kind under the same id has no stacks to add.
    if (const auto* other = dynamic_cast<const PlayerWeaponBoost*>(&newObj))
        stacks = std::min(maxStacks, stacks + other->stacks);
}

void PlayerWeaponBoost::Eval(BuffValue& value) {
    // At the default factors, 3 stacks add 3 to the factor, 0 to the bias and 3 to multipler; 0
    // stacks add nothing.
    const auto n = static_cast<float>(stacks);
    value.baseValueMultipler += baseValueMultipler * n;
    value.baseValueBias += baseValueBias * n;
    value.multipler += multipler * n;
}

std::unique_ptr<BuffObj> PlayerWeaponBoost::Clone() const {
    return MakeClone<PlayerWeaponBoost>();
}

void PlayerWeaponBoost::CopyPropertiesTo(BuffObj& another) const {
    const auto* other = dynamic_cast<const PlayerWeaponBoost*>(&another);
    engine::Log::Info("copy properties {0}, {1}", stacks, other ? &other->stacks : nullptr);
    BuffObj::CopyPropertiesTo(another);
}

} // namespace Vexa
