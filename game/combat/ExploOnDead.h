#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/combat/IDeadAware.h"

namespace Vexa {

class WeaponBase;

// Fires one volley of its weapon when its object dies, whatever the cause.
class ExploOnDead : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(ExploOnDead)
public:
    engine::Ref<WeaponBase> exploWeapon;

    void OnDead(DeadCause cause) override;
};

} // namespace Vexa
