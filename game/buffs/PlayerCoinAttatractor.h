#pragma once

#include <memory>

#include "engine/core/ObjectMacros.h"
#include "game/buffs/BuffObj.h"

namespace Vexa {

// The magnet power-up: while it is active the player's fighter pulls pickups in (the fighter's
// PlayerPickupAttaractor reads the "magnet" slot). A second magnet keeps the longer life span.
// JSON fields: stacks.
class PlayerCoinAttatractor : public BuffObj {
    ENGINE_OBJECT(PlayerCoinAttatractor)
public:
    PlayerCoinAttatractor();

    int stacks = 1;

    void OnStacked(BuffObj& newObj) override;
    // Sets the value to exactly 1: any magnet turns the pull fully on.
    void Eval(BuffValue& value) override;
    std::unique_ptr<BuffObj> Clone() const override;
};

} // namespace Vexa
