#pragma once

#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace Vexa {

class WeaponBase;

// A weapon to fire once when an object dies, and for which causes. The component holding a
// list of them does the firing.
struct FireWeaponOnDead {
    ENGINE_RECORD(FireWeaponOnDead)
public:
    engine::Ref<WeaponBase> weaponToFire;
    // Fire when the object's life ended (endOfLife).
    bool spawnOnLifeEnded = false;
    // Fire when the object was killed.
    bool spawnOnKilled = false;
};

} // namespace Vexa
