#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Vexa {

// Plays an effect template (a PooledEffect) where its object is when the object first comes
// into play, e.g. the flash and shake of a boss's arrival.
class EffectOnStart : public engine::Behaviour {
    ENGINE_OBJECT(EffectOnStart)
public:
    engine::Ref<engine::GameObject> effect;

protected:
    void Start() override;
};

} // namespace Vexa
