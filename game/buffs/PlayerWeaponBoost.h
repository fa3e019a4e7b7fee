#pragma once

#include <memory>

#include "engine/core/ObjectMacros.h"
#include "game/buffs/BuffObj.h"

namespace Vexa {

// A fire-rate power-up: each stack adds its factors once. A second power-up while one is
// active adds its stacks (up to maxStacks) and keeps the first one's remaining lifetime.
class PlayerWeaponBoost : public BuffObj {
    ENGINE_OBJECT(PlayerWeaponBoost)
public:
    PlayerWeaponBoost();

    int stacks = 1;
    float baseValueMultipler = 1;
    float baseValueBias = 0;
    float multipler = 1;
    int maxStacks = 20;

    void OnStacked(BuffObj& newObj) override;
    void Eval(BuffValue& value) override;
    std::unique_ptr<BuffObj> Clone() const override;
    // Logs both stack counts, then the common copy.
    void CopyPropertiesTo(BuffObj& another) const override;
};

} // namespace Vexa
