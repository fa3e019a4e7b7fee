#pragma once

#include "engine/core/ObjectMacros.h"
#include "game/combat/ControllerBase.h"

namespace Vexa {

// A controller that reads no input: the weapon control alone, for fighters whose firing state
// is set from outside.
class FighterController final : public ControllerBase {
    ENGINE_OBJECT(FighterController)
};

} // namespace Vexa
