#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectMacros.h"

namespace Vexa {

// Marks the hangar's stand-in for a slot that is locked or empty.
// JSON fields: locked, empty.
class PlaceHolderLoadout : public engine::Component {
    ENGINE_OBJECT(PlaceHolderLoadout)
public:
    bool locked = false;
    bool empty = false;
};

} // namespace Vexa
