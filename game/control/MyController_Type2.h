#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "game/combat/ControllerBase.h"

namespace Vexa {

// The touch-screen controller: one finger fires and drags the fighter, two or more charge, none
// charges without firing.
// JSON fields: chargeMode, debugDot.
class MyController_Type2 final : public ControllerBase {
    ENGINE_OBJECT(MyController_Type2)
public:
    enum class ChargeMode { normal = 0, advanced = 1 };
    // The mode new controllers start with.
    static inline ChargeMode defaultChargeMode = ChargeMode::normal;

    // Not read.
    ChargeMode chargeMode = defaultChargeMode;
    engine::Ref<engine::GameObject> debugDot;

    int movingFinger() const { return movingFingerID; }

protected:
    void FixedUpdate() override;
};

ENGINE_ENUM_NAMES(MyController_Type2::ChargeMode, normal, advanced);

} // namespace Vexa
