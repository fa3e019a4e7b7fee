#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
}

namespace Vexa {

// Keeps a box inside the view: every frame its object goes back to its parent's origin, and
// when the right edge of `bounds` then lies beyond the main camera's view it is moved left by
// the overlap.
// JSON fields: bounds.
class KeepInScreen final : public engine::Behaviour {
    ENGINE_OBJECT(KeepInScreen)
public:
    engine::Ref<engine::BoxCollider2D> bounds;

protected:
    void Update() override;
};

} // namespace Vexa
