#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Vexa {

// A named scene object that an expression's preview was evaluated against. Kept with a value's
// data for authoring tools; play never reads it.
class FZExprContext {
    ENGINE_RECORD(FZExprContext)
public:
    std::string id;
    engine::Ref<engine::GameObject> gameObject;
};

} // namespace Vexa
