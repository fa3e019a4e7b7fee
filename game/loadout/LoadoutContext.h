#pragma once

#include "engine/core/Behaviour.h"
#include "game/loadout/LoadoutSlot.h"

namespace Vexa {

// Marks the loadout slot an object works for, so that its slot-aware expression values evaluate
// for that slot. A weapon hands its own slot to the contexts of what it spawns that have `auto`
// set (a striker's bullets count as the striker's).
// JSON fields: auto, slot.
class LoadoutContext : public engine::Behaviour {
    ENGINE_OBJECT(LoadoutContext)
public:
    // Take the slot of the weapon that spawned the object.
    bool autoSlot = false;
    ELoadoutSlot slot = ELoadoutSlot::fighter;
};

} // namespace Vexa
