#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// The tip pop-up: its animator shows it and, at the end of the animation, calls
// OnAnimationEnd, which removes the tip.
class TipUI : public engine::Behaviour {
    ENGINE_OBJECT(TipUI)
public:
    // Animation event.
    void OnAnimationEnd();
};

} // namespace Vexa
