#pragma once

#include "game/combat/PickUp.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

// Restores a share of the picker's fighters' maximum hit points, more with the heal upgrade.
// JSON fields: applyHealBuffUpgrade, hpRestore.
class HealPickUp : public PickUp {
    ENGINE_OBJECT(HealPickUp)
public:
    bool applyHealBuffUpgrade = true;
    // Share of the maximum hit points, evaluated without context.
    FzFloatExprValue hpRestore{0.0f};

    void OnPicked(engine::GameObject* pickedBy) override;

private:
    // The game manager's boost for the saved heal upgrade level (1 without one).
    float UpgradeBoost() const;
};

} // namespace Vexa
