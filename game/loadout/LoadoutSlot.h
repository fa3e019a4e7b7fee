#pragma once

#include <vector>

#include "engine/log/EnumNames.h"

namespace Vexa {

// The slots of a fighter's assembly. The names are also used as strings: socket names, Lua keys
// and the keys of an assembly in the save file.
enum class ELoadoutSlot : int {
    rescurer = 0,
    thruster = 1,
    repairDrones = 2,
    shield = 3,
    cargo = 4,
    striker0 = 5,
    striker1 = 6,
    magnet = 7,
    fighter = 8,
};
ENGINE_ENUM_NAMES(ELoadoutSlot, rescurer, thruster, repairDrones, shield, cargo, striker0, striker1,
                  magnet, fighter);

// The kind of an item; both striker slots take the `striker` kind.
enum class ELoadoutType : int {
    rescurer = 0,
    thruster = 1,
    repairDrones = 2,
    shield = 3,
    cargo = 4,
    striker = 5,
    magnet = 6,
    fighter = 7,
    undefined = 8,
};
ENGINE_ENUM_NAMES(ELoadoutType, rescurer, thruster, repairDrones, shield, cargo, striker, magnet,
                  fighter, undefined);

// The slots an item of `type` can go into, as a new list: [striker0, striker1] for strikers,
// the one slot of the same name for the other loadouts, and an empty list for `fighter` and
// `undefined`, which have no slot. (The assembler's GetSlotsByLoadoutType.)
std::vector<ELoadoutSlot> GetSlotsByLoadoutType(ELoadoutType type);

} // namespace Vexa
