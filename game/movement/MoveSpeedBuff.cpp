/*
 * Checks the container's enabled state at each query and not at lookup, so one kept reference
 * serves while the buffs are switched off and on.
 */
#include "game/movement/MoveSpeedBuff.h"

#include "engine/core/GameObject.h"
#include "game/buffs/BuffContainer.h"

namespace Vexa {

engine::Ref<BuffContainer> FindMoveSpeedContainer(engine::GameObject& object) {
    return object.GetComponentInParent<BuffContainer>();
}

float BuffedMoveSpeed(const engine::Ref<BuffContainer>& container, float base) {
    BuffContainer* c = container.get();
    return BuffContainer::Evaluate(c && c->enabled() ? c : nullptr, "movespeed", base);
}

} // namespace Vexa
