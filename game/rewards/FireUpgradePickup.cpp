#include "game/rewards/FireUpgradePickup.h"

#include "engine/core/ForEachComponentBelow.h"
#include "engine/data/Reflect.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT(FireUpgradePickup, PickUp, r) {
    r.Field("level", &FireUpgradePickup::level);
}

void FireUpgradePickup::OnPicked(engine::GameObject* pickedBy) {
    PickUp::OnPicked(pickedBy);
    // The base rate, so that the buffs active now are not baked into it.
    engine::ForEachComponentBelow<WeaponBase>(
        *pickedBy, [&](WeaponBase& weapon) { weapon.SetFireRate(weapon._firerate + level); });
}

} // namespace Vexa
