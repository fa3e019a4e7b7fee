#pragma once

#include "game/combat/PickUp.h"

namespace Vexa {

// Raises the base fire rate of every weapon of the picker by `level` volleys per second.
// JSON fields: level.
class FireUpgradePickup : public PickUp {
    ENGINE_OBJECT(FireUpgradePickup)
public:
    float level = 0;

    void OnPicked(engine::GameObject* pickedBy) override;
};

} // namespace Vexa
