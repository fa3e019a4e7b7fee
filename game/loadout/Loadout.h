#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "game/loadout/LoadoutSlot.h"

namespace Vexa {

// The component on every installable item's template: which item the object is and the slot
// it is installed in. For now it carries the item's identity and description data that the
// item rules and the data set; the in-play behaviour (levels, death, dismissal) comes with the
// fighter assembly.
class Loadout : public engine::Behaviour {
    ENGINE_OBJECT(Loadout)
public:
    // The fighter this variant belongs to.
    std::string fighterID;
    int tier = 0;
    int rarity = 0;
    // The item type (`type` of the item data; every engine object already has type(), and a
    // component's "type" key in data names its component type).
    ELoadoutType loadoutType = ELoadoutType::undefined;
    // The template of an empty-slot icon.
    bool isEmpty = false;
    int unlockPrice1 = 0;
    int unlockPrice2 = 0;
    bool autoEquipWhenUnlock = false;
    float sizeScaleInUI = 1;
    // Set by the assembler.
    ELoadoutSlot installedInSlot = ELoadoutSlot::rescurer;
    // The item id of the template; a variant built for a fighter carries its design's id.
    std::string itemID;
    // The design a fighter variant derives from; "" once built from the design.
    std::string parentID;
    bool iconForDefault = false;
};

} // namespace Vexa
