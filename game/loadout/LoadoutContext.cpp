#include "game/loadout/LoadoutContext.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(LoadoutContext, engine::Behaviour, r) {
    r.Field("auto", &LoadoutContext::autoSlot).Field("slot", &LoadoutContext::slot);
}

} // namespace Vexa
