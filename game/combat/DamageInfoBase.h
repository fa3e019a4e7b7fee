#pragma once

#include <cstdint>

#include "engine/core/ObjectMacros.h"
#include "engine/log/EnumNames.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

// One hit's worth of damage, owned by whatever deals it.
struct DamageInfoBase {
    ENGINE_RECORD(DamageInfoBase)
public:
    enum class DamageType : std::int32_t { point = 0, circle = 1 };

    FzFloatExprValue baseDamage;
    // Template data; nothing reads the shape yet.
    DamageType type = DamageType::point;
    float radius = 0;
    // A super hit does half damage to bosses.
    bool isSuper = false;
};
ENGINE_ENUM_NAMES(DamageInfoBase::DamageType, point, circle);

} // namespace Vexa
