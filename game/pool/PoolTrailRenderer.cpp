#include "game/pool/PoolTrailRenderer.h"

#include "engine/data/Reflect.h"
#include "engine/render/TrailRenderer.h"

namespace Vexa {

ENGINE_REFLECT(PoolTrailRenderer, engine::Behaviour, r) {}

void PoolTrailRenderer::OnPooled() {
    ClearTrails();
}

void PoolTrailRenderer::OnUnpooled() {
    ClearTrails();
}

void PoolTrailRenderer::ClearTrails() {
    trails_.clear();
    // Inactive included: a copy going back is already inactive.
    gameObject().GetComponentsInChildren(trails_, true);
    for (engine::TrailRenderer* trail : trails_)
        trail->Clear();
}

} // namespace Vexa
