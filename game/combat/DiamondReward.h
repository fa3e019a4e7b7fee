#pragma once

#include "game/combat/PickUp.h"

namespace Vexa {

// A diamond: its value goes to the level's diamonds through the game manager.
class DiamondReward : public PickUp {
    ENGINE_OBJECT(DiamondReward)
public:
    int value = 0;

    void OnPicked(engine::GameObject* pickedBy) override;
};

} // namespace Vexa
