/*
 * Registers a controller that adds only an execution order to ControllerBase.
 */
#include "game/control/FighterController.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(FighterController, ControllerBase, r) {
    r.ExecutionOrder(kExecutionOrder);
}

} // namespace Vexa
