#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// Small positional shakes and nudges of its object. Weapons and events switch the shaking on
// and off; the offsets derive from it.
class PositionNudge : public engine::Behaviour {
public:
    bool shaking = false;

protected:
    PositionNudge() = default;
};

} // namespace Vexa
