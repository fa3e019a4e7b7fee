#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// On a power-up template: the effect shown on an enemy that will drop it.
// JSON fields: hintPrefab.
class PickupHint : public engine::Behaviour {
    ENGINE_OBJECT(PickupHint)
public:
    engine::Ref<engine::GameObject> hintPrefab;
};

} // namespace Vexa
