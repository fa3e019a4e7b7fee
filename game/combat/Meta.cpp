/*
 * Registers the category list that the base Dead counts kills by.
 */
#include "game/combat/Meta.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(Meta, engine::Component, r) {
    r.Field("types", &Meta::types);
}

} // namespace Vexa
