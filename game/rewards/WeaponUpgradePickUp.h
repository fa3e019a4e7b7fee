#pragma once

#include "game/combat/PickUp.h"

namespace Vexa {

// Adds `level` hit points to every fighter of the picker.
// JSON fields: level.
class WeaponUpgradePickUp : public PickUp {
    ENGINE_OBJECT(WeaponUpgradePickUp)
public:
    float level = 0;

    void OnPicked(engine::GameObject* pickedBy) override;
};

} // namespace Vexa
