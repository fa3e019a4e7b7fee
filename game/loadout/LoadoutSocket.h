#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectMacros.h"
#include "engine/log/EnumNames.h"

namespace Vexa {

// Where a slot sits on a fighter, as the fighter's template was laid out; play reads the
// fighter's SocketContainer instead.
// JSON fields: offset, socketType, guardingRadius.
class LoadoutSocket : public engine::Component {
    ENGINE_OBJECT(LoadoutSocket)
public:
    enum class Type : int {
        rescurer = 0,
        thruster = 1,
        repairDrones = 2,
        shield = 3,
        cargo = 4,
        striker0 = 5,
        striker1 = 6,
        magnet = 7,
    };

    glm::vec2 offset{0.0f};
    // JSON "socketType": a component's "type" key names its component type.
    Type socketType = Type::rescurer;
    float guardingRadius = 0;
};

ENGINE_ENUM_NAMES(LoadoutSocket::Type, rescurer, thruster, repairDrones, shield, cargo, striker0,
                  striker1, magnet);

} // namespace Vexa
