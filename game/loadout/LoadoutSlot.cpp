/*
 * Turns an item type into the slots that accept it, through one switch.
 */
#include "game/loadout/LoadoutSlot.h"

namespace Vexa {

std::vector<ELoadoutSlot> GetSlotsByLoadoutType(ELoadoutType type) {
    switch (type) {
    case ELoadoutType::rescurer:
        return {ELoadoutSlot::rescurer};
    case ELoadoutType::thruster:
        return {ELoadoutSlot::thruster};
    case ELoadoutType::repairDrones:
        return {ELoadoutSlot::repairDrones};
    case ELoadoutType::shield:
        return {ELoadoutSlot::shield};
    case ELoadoutType::cargo:
        return {ELoadoutSlot::cargo};
    case ELoadoutType::striker:
        return {ELoadoutSlot::striker0, ELoadoutSlot::striker1};
    case ELoadoutType::magnet:
        return {ELoadoutSlot::magnet};
    // The fighter type gets no slot here, although ELoadoutSlot has a `fighter` value, so item
    // rules built on this list cannot install a fighter.
    case ELoadoutType::fighter:
    case ELoadoutType::undefined:
        break;
    }
    return {};
}

} // namespace Vexa
