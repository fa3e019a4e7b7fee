/*
 * Runs the base pickup's effect, then raises the HP of each FighterBase found below `pickedBy` by
 * `level`; `pickedBy` is dereferenced, so it must not be null.
 */
#include "game/rewards/WeaponUpgradePickUp.h"

#include "engine/core/ForEachComponentBelow.h"
#include "engine/data/Reflect.h"
#include "game/combat/FighterBase.h"

namespace Vexa {

ENGINE_REFLECT(WeaponUpgradePickUp, PickUp, r) {
    r.Field("level", &WeaponUpgradePickUp::level);
}

void WeaponUpgradePickUp::OnPicked(engine::GameObject* pickedBy) {
    PickUp::OnPicked(pickedBy);
    engine::ForEachComponentBelow<FighterBase>(
        *pickedBy, [&](FighterBase& fighter) { fighter.SetHP(fighter.Hp() + level); });
}

} // namespace Vexa
