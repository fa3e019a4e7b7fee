#pragma once

#include "game/combat/CurrencyReward.h"

namespace Vexa {

// A coin: its value goes to the level's coins through the game manager.
class CoinReward : public CurrencyReward {
    ENGINE_OBJECT(CoinReward)
public:
    CoinReward();
};

} // namespace Vexa
