#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Vexa {

// What the rest of the game asks of a weapon: one volley now, or firing for a while. The
// concrete weapons (barrels, firing patterns, heat, charge) derive from it.
class WeaponBase : public engine::Behaviour {
public:
    // Picked out by name by events and weapon scripts.
    std::string weaponName;

    // Fires one volley at once.
    virtual void ShootProjectiles() = 0;
    // Fires for `duration` seconds from now.
    virtual void FireForDuration(float duration) = 0;

protected:
    WeaponBase() = default;
};

} // namespace Vexa
