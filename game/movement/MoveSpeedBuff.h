#pragma once

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
} // namespace engine

namespace Vexa {

class BuffContainer;

// Movers look up the buff container that changes their speed once (when they are enabled) and
// ask it every step.

// The nearest container on `object` or above it, enabled or not (it may be enabled later).
engine::Ref<BuffContainer> FindMoveSpeedContainer(engine::GameObject& object);
// `base` under the "movespeed" buffs of `container`; unchanged without one or while it is
// disabled.
float BuffedMoveSpeed(const engine::Ref<BuffContainer>& container, float base);

} // namespace Vexa
