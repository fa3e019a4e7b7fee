/*
 * Fires the referenced weapon from the death callback; with no weapon set, death passes without a
 * shot.
 */
#include "game/combat/ExploOnDead.h"

#include "engine/data/Reflect.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT(ExploOnDead, engine::Behaviour, r) {
    r.Field("exploWeapon", &ExploOnDead::exploWeapon);
}

void ExploOnDead::OnDead(DeadCause /*cause*/) {
    if (WeaponBase* weapon = exploWeapon.get())
        weapon->ShootProjectiles();
}

} // namespace Vexa
