#pragma once

#include "engine/core/ObjectMacros.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

// What a weapon gives each projectile it fires: lifetime, damage, speeds and the spawn rotation.
// JSON fields: LifeSpan, Damage, Speed, Acceleration, TargetSpeed, OverrideRotation, RotationMin,
// RotationMax.
struct ProjectileInitialSetting {
    ENGINE_RECORD(ProjectileInitialSetting)
public:
    // Seconds.
    FzFloatExprValue LifeSpan{10.0f};
    FzFloatExprValue Damage{1.0f};
    // World units per second.
    FzFloatExprValue Speed{0.0f};
    FzFloatExprValue Acceleration{0.0f};
    FzFloatExprValue TargetSpeed{0.0f};
    // Spawn rotation drawn from [RotationMin, RotationMax] degrees instead of the shot's own.
    bool OverrideRotation = false;
    float RotationMin = 0;
    float RotationMax = 0;
};

} // namespace Vexa
