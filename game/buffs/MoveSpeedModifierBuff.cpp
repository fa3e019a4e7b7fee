/*
 * A buff that adds to the factors and bias of the "movespeed" number, with part of each change
 * scaled by the container's `effectScale`.
 */
#include "game/buffs/MoveSpeedModifierBuff.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/BuffValue.h"

namespace Vexa {

ENGINE_REFLECT(MoveSpeedModifierBuff, BuffObj, r) {
    r.Field("baseValueMultipler", &MoveSpeedModifierBuff::baseValueMultipler)
        .Field("baseValueBias", &MoveSpeedModifierBuff::baseValueBias)
        .Field("multipler", &MoveSpeedModifierBuff::multipler)
        .Field("stacks", &MoveSpeedModifierBuff::stacks, engine::AtLeast(0).Warn())
        .Field("maxStacks", &MoveSpeedModifierBuff::maxStacks, engine::AtLeast(1).Warn());
}

// All buffs of this kind share one default id, so a second one stacks instead of being inserted.
MoveSpeedModifierBuff::MoveSpeedModifierBuff() {
    slot = "movespeed";
    id = "move_speed_modifier";
}

void MoveSpeedModifierBuff::OnStacked(BuffObj& newObj) {
    // With maxStacks 3, 2 + 2 stacks become 3. The kept buff's remaining lifetime is not changed.
    if (const auto* other = dynamic_cast<const MoveSpeedModifierBuff*>(&newObj))
        stacks = std::min(maxStacks, stacks + other->stacks);
}

void MoveSpeedModifierBuff::Eval(BuffValue& value) {
    const BuffContainer* owner = container.get();
    const float scale = owner ? owner->effectScale : 1.0f;
    const float m = baseValueMultipler.Eval();
    // Only a gain is scaled: at `effectScale` 2, an m of 0.25 turns a factor of 1 into 1.5, while
    // -0.25 gives 0.75.
    value.baseValueMultipler += m > 0 ? m * scale : m;
    value.baseValueBias += baseValueBias > 0 ? baseValueBias * scale : baseValueBias;
    // Here the negative side is the scaled one.
    value.multipler += multipler < 0 ? multipler * scale : multipler;
}

std::unique_ptr<BuffObj> MoveSpeedModifierBuff::Clone() const {
    return MakeClone<MoveSpeedModifierBuff>();
}

void MoveSpeedModifierBuff::CopyPropertiesTo(BuffObj& another) const {
    // Brings over the registered fields, including `maxStacks`, which is not named below.
    BuffObj::CopyPropertiesTo(another);
    auto* other = dynamic_cast<MoveSpeedModifierBuff*>(&another);
    if (!other)
        return;
    other->stacks = stacks;
    // The same value object, not a copy of it.
    other->baseValueMultipler = baseValueMultipler;
    other->baseValueBias = baseValueBias;
    other->multipler = multipler;
}

} // namespace Vexa
