#pragma once

#include "game/combat/DeadCause.h"

namespace Vexa {

// Components that react when the gameplay object they sit on dies. Every such component of the
// dying object is told, in the order the object lists its components.
class IDeadAware {
public:
    virtual ~IDeadAware() = default;
    virtual void OnDead(DeadCause cause) = 0;
};

} // namespace Vexa
