#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "game/loadout/LoadoutSlot.h"

namespace Vexa {

// Marks the loadout slot of an object that is no Loadout itself (a striker's weapon, its
// projectiles), so context-aware expression values evaluated for it read that slot's level. A
// weapon hands its own slot down to the contexts below it that have `auto` set.
// JSON fields: auto, slot.
class LoadoutContext : public engine::Behaviour {
    ENGINE_OBJECT(LoadoutContext)
public:
    // Takes the slot of the weapon above it (JSON "auto"; `auto` is a keyword here).
    bool autoSlot = false;
    ELoadoutSlot slot = ELoadoutSlot::fighter;
};

} // namespace Vexa
