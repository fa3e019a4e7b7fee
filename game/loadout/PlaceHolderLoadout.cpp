/*
 * Registers the two flags that tell a locked slot from an empty one.
 */
#include "game/loadout/PlaceHolderLoadout.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(PlaceHolderLoadout, engine::Component, r) {
    r.Field("locked", &PlaceHolderLoadout::locked).Field("empty", &PlaceHolderLoadout::empty);
}

} // namespace Vexa
