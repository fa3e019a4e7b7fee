#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// Keeps its object alive across scene changes from its first frame on.
class DontDestroy : public engine::Behaviour {
    ENGINE_OBJECT(DontDestroy)
private:
    void Start() override;
};

} // namespace Vexa
