#pragma once

#include "engine/core/Behaviour.h"
#include "game/combat/IDeadAware.h"

namespace Vexa {

// When its object dies, leaves its parent (keeping its place in the world), so that it
// outlives a parent that is destroyed or pooled.
class DetechOnDied : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(DetechOnDied)
public:
    void OnDead(DeadCause cause) override;
};

} // namespace Vexa
