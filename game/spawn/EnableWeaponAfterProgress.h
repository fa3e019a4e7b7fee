#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// Checks once, at its first physics step: when the level has already run beyond `progress`, it
// switches on every weapon of the player's fighter. Then it switches itself off.
// JSON fields: progress.
class EnableWeaponAfterProgress : public engine::Behaviour {
    ENGINE_OBJECT(EnableWeaponAfterProgress)
public:
    float progress = 0;

private:
    void FixedUpdate() override;
    void EnablePlayerWeapons();
};

} // namespace Vexa
