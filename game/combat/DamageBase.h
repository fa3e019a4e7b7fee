#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/log/EnumNames.h"

namespace Vexa {

// The old contact-damage component, kept because some templates still carry it: enemies and
// the fighter subtract its baseDamage when it touches them. It reports itself as an error.
class DamageBase : public engine::Behaviour {
    ENGINE_OBJECT(DamageBase)
public:
    enum class DamageType : std::int32_t { point = 0, circle = 1 };

    float baseDamage = 0;
    // The damage record's `type` (every engine object already has type(), and a component's
    // "type" key in data names its component type).
    DamageType damageType = DamageType::point;
    float radius = 0;

protected:
    void Start() override;
};
ENGINE_ENUM_NAMES(DamageBase::DamageType, point, circle);

} // namespace Vexa
