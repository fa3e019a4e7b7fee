#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/pool/IPoolAware.h"

namespace engine {
class TrailRenderer;
}

namespace Vexa {

// Clears the trails of a pooled object whenever it changes hands, so a reused projectile draws
// no streak from where it last flew. Trails on child objects are cleared too.
class PoolTrailRenderer : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(PoolTrailRenderer)
public:
    void OnPooled() override;
    void OnUnpooled() override;

private:
    void ClearTrails();

    std::vector<engine::TrailRenderer*> trails_; // reused, so a take allocates nothing
};

} // namespace Vexa
