/*
 * Registers the design-to-fighter item map for loading under the JSON key "map".
 */
#include "game/loadout/LoadoutMapping.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(LoadoutMapping, engine::DataAsset, r) {
    r.Field("map", &LoadoutMapping::map_);
}

} // namespace Vexa
