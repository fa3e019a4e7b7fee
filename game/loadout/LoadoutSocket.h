#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectMacros.h"
#include "game/loadout/LoadoutSlot.h"

namespace Vexa {

// Where a slot sits on a fighter, as the fighter's template was laid out; play reads the
// fighter's SocketContainer instead.
// JSON fields: offset, socketType, guardingRadius.
class LoadoutSocket : public engine::Component {
    ENGINE_OBJECT(LoadoutSocket)
public:
    glm::vec2 offset{0.0f};
    // The slot (never `fighter`). JSON "socketType": a component's "type" key names its
    // component type.
    ELoadoutSlot socketType = ELoadoutSlot::rescurer;
    float guardingRadius = 0;
};

} // namespace Vexa
