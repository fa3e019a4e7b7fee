#pragma once

#include "game/combat/PickUp.h"

namespace Vexa {

// A coin: its value goes to the level's coins through the game manager.
class CoinReward : public PickUp {
    ENGINE_OBJECT(CoinReward)
public:
    int value = 0;

    void OnPicked(engine::GameObject* pickedBy) override;
};

} // namespace Vexa
