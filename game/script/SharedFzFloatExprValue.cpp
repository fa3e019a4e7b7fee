#include "game/script/SharedFzFloatExprValue.h"

#include <nlohmann/json.hpp>

namespace Vexa {

void ReadValue(const nlohmann::json& value, SharedFzFloatExprValue& out, engine::LoadContext& ctx) {
    // Read into a new object: holders that share the old one keep it as it was.
    SharedFzFloatExprValue fresh;
    ReadValue(value, fresh.value(), ctx);
    out = fresh;
}

void RemapValue(SharedFzFloatExprValue& value, const engine::RefRemapper& remapper) {
    RemapValue(value.value(), remapper);
}

void CheckBoundValue(const SharedFzFloatExprValue& value, const engine::FieldBound& bound,
                     engine::LoadContext& ctx) {
    CheckBoundValue(value.value(), bound, ctx);
}

} // namespace Vexa
