/*
 * Each physics step evaluates the "magnet" slot of the fighter's buff container and, while the
 * value is above 0, hands the pull to PullPickups. Start looks up the layer bit beforehand.
 */
#include "game/rewards/PlayerPickupAttaractor.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics2D.h"
#include "game/buffs/BuffContainer.h"
#include "game/rewards/PickupPull.h"

namespace Vexa {

ENGINE_REFLECT(PlayerPickupAttaractor, engine::Behaviour, r) {
    r.Field("radius", &PlayerPickupAttaractor::radius, engine::AtLeast(0).Warn())
        .Field("forceMin", &PlayerPickupAttaractor::forceMin)
        .Field("forceMax", &PlayerPickupAttaractor::forceMax);
}

void PlayerPickupAttaractor::Start() {
    const int layer = world().settings().NameToLayer("PickUp");
    layerMask_ = layer < 0 ? 0u : 1u << layer;
}

void PlayerPickupAttaractor::FixedUpdate() {
    BuffContainer* container = BuffContainer::GetBuffContainer(&gameObject());
    if (!container)
        return;
    // Reset before Eval, so that the previous step's result does not carry over into this one.
    magnet_.Reset();
    container->Eval(magnet_, "magnet");
    if (!(magnet_.Value() > 0))
        return;
    // Checked after the evaluation, so MagnetValue is up to date even when there is no physics
    // world or no layer.
    const engine::Physics2D* physics = engine::Physics2D::Get();
    if (!physics || layerMask_ == 0)
        return;
    PullPickups(*physics, glm::vec2(transform().position()), {radius, forceMin, forceMax},
                layerMask_, scratch_);
}

} // namespace Vexa
