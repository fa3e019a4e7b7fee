#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// Removes its object `seconds` (game time) after it starts.
class DestroyAfterNSeconds : public engine::Behaviour {
    ENGINE_OBJECT(DestroyAfterNSeconds)
public:
    float seconds = 0;

protected:
    void Start() override;
};

} // namespace Vexa
