#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// The fighter's controller: turns touches, mouse buttons and keys into the anchor's movement
// and into the firing and charging states. The input variants derive from it; what the level's
// end needs of it is only that it can be found above the fighter and removed.
class ControllerBase : public engine::Behaviour {
protected:
    ControllerBase() = default;
};

} // namespace Vexa
