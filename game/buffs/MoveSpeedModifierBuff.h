#pragma once

#include <memory>

#include "engine/core/ObjectMacros.h"
#include "game/buffs/BuffObj.h"
#include "game/script/SharedFzFloatExprValue.h"

namespace Vexa {

// Changes movement speed (slowing zones, speed-ups). The container's effectScale strengthens
// speed-ups only: a positive factor or bias is scaled, a negative one is not (and `multipler`
// the other way round). Stacks are counted but do not change the effect.
class MoveSpeedModifierBuff : public BuffObj {
    ENGINE_OBJECT(MoveSpeedModifierBuff)
public:
    MoveSpeedModifierBuff();

    // Evaluated without a context object. Clones share this value object with the buff they
    // were made from, so a change to the definition's value reaches the buffs already applied.
    SharedFzFloatExprValue baseValueMultipler{1.0f};
    float baseValueBias = 0;
    float multipler = 1;
    int stacks = 1;
    int maxStacks = 1;

    void OnStacked(BuffObj& newObj) override;
    void Eval(BuffValue& value) override;
    std::unique_ptr<BuffObj> Clone() const override;
};

} // namespace Vexa
