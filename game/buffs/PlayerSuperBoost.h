#pragma once

#include <memory>

#include "engine/core/ObjectMacros.h"
#include "game/buffs/BuffObj.h"

namespace Vexa {

// Fire rate × 10 for a while. Evaluated last in its slot (priority 1000), it sets the factor
// outright, overriding the factors of the other fire-rate buffs (their bias stays). A clone
// made from the asset lasts as long as the game manager's time for the player's "crazygun"
// level.
class PlayerSuperBoost : public BuffObj {
    ENGINE_OBJECT(PlayerSuperBoost)
public:
    PlayerSuperBoost();

    // Not read.
    int stacks = 1;

    // True for the asset itself, false for its clones.
    bool raw() const { return raw_; }

    void OnStacked(BuffObj& newObj) override;
    void Eval(BuffValue& value) override;
    std::unique_ptr<BuffObj> Clone() const override;

private:
    bool raw_ = true;
};

} // namespace Vexa
