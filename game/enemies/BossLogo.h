#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"

namespace Vexa {

// The boss's title shown as its fight begins. Its animation ends with the event
// "OnAnimationFinished", which takes the title object away.
// JSON fields: none.
class BossLogo : public engine::Behaviour {
    ENGINE_OBJECT(BossLogo)
public:
    void OnAnimationFinished();
};

} // namespace Vexa
