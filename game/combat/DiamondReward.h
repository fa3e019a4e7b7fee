#pragma once

#include "game/combat/CurrencyReward.h"

namespace Vexa {

// A diamond: its value goes to the level's diamonds through the game manager.
class DiamondReward : public CurrencyReward {
    ENGINE_OBJECT(DiamondReward)
public:
    DiamondReward();
};

} // namespace Vexa
