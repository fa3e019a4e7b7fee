#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/combat/IDeadAware.h"

namespace Vexa {

// Releases one power-up pickup per level of the player's "initialfire" upgrade when its
// object dies (the fighter spawns it at level start; it dies at once and scatters them).
class InitialFireRateBuff : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(InitialFireRateBuff)
public:
    // The pickup released.
    engine::Ref<engine::GameObject> pickupPrefab;

    int initialFireRateLvl() const { return initialFireRateLvl_; }

    // Any cause; nothing while the component is disabled.
    void OnDead(DeadCause cause) override;

protected:
    void Start() override;

private:
    int initialFireRateLvl_ = 0;
};

} // namespace Vexa
