/*
 * Registers the weapon and its two cause flags for reflection; the flags are separate, so both may
 * be set.
 */
#include "game/combat/FireWeaponOnDead.h"

#include "engine/data/Reflect.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(FireWeaponOnDead, r) {
    r.Field("weaponToFire", &FireWeaponOnDead::weaponToFire)
        .Field("spawnOnLifeEnded", &FireWeaponOnDead::spawnOnLifeEnded)
        .Field("spawnOnKilled", &FireWeaponOnDead::spawnOnKilled);
}

} // namespace Vexa
