#include "game/control/FighterController.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(FighterController, ControllerBase, r) {}

} // namespace Vexa
