/*
 * Registers the category list for reflection and adds no collision handling itself.
 */
#include "game/combat/NotCollideWith.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(NotCollideWith, engine::Component, r) {
    r.Field("avoidCategories", &NotCollideWith::avoidCategories);
}

} // namespace Vexa
