#pragma once

#include "engine/log/EnumNames.h"

namespace Vexa {

// The kinds of super card (stored by number in the save file). The card definitions that carry
// their icons and durations use this same enumeration.
enum class SuperCardType : int {
    SC_Empty = 0,
    SC_HPBoost = 1,
    SC_Magnet = 2,
    SC_LoadoutLevelUp = 3,
    SC_CoinBoost = 4,
    SC_PowerupBoost = 5,
};
ENGINE_ENUM_NAMES(SuperCardType, SC_Empty, SC_HPBoost, SC_Magnet, SC_LoadoutLevelUp, SC_CoinBoost,
                  SC_PowerupBoost);

} // namespace Vexa
