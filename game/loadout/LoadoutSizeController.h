#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

// Scales its object in x and y by an expression value (a loadout that grows with the player's
// progress), from the scale it started with.
// JSON fields: sizeScale.
class LoadoutSizeController : public engine::Behaviour {
    ENGINE_OBJECT(LoadoutSizeController)
public:
    // Evaluated without context.
    FzFloatExprValue sizeScale{1.0f};

    float currentSizeScale() const { return currentSizeScale_; }

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 initialTransformScale_{1.0f};
    float currentSizeScale_ = 1;
};

} // namespace Vexa
