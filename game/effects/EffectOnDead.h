#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/combat/IDeadAware.h"

namespace engine {
class GameObject;
}

namespace Vexa {

// Plays an effect template (a PooledEffect: an explosion sized to the object, a chain of them)
// where its gameplay object dies. By default only a kill shows it, not a timed or off-screen end.
class EffectOnDead : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(EffectOnDead)
public:
    engine::Ref<engine::GameObject> effect;
    bool onlyWhenKilled = true;

    void OnDead(DeadCause cause) override;
};

} // namespace Vexa
