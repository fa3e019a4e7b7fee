/*
 * Describes the two stored fields of a preview context to reflection.
 */
#include "game/script/FZExprContext.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(FZExprContext, r) {
    r.Field("id", &FZExprContext::id).Field("gameObject", &FZExprContext::gameObject);
}

} // namespace Vexa
