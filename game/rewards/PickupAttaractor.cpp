/*
 * Each physics step pulls pickups of one layer towards this object, then collects the attractable
 * ones found within pickupRadius. The pull and the collection run separate queries with their own
 * radii but share scratch_, which works because the pull is finished with it before the second
 * query refills it. Start must have turned the layer name into a bit first, as a mask of 0 makes
 * FixedUpdate return early.
 */
#include "game/rewards/PickupAttaractor.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/PickUp.h"
#include "game/rewards/PickupPull.h"

namespace Vexa {

ENGINE_REFLECT(PickupAttaractor, engine::Behaviour, r) {
    r.Field("radius", &PickupAttaractor::radius, engine::AtLeast(0).Warn())
        .Field("forceMin", &PickupAttaractor::forceMin)
        .Field("forceMax", &PickupAttaractor::forceMax)
        .Field("pickupRadius", &PickupAttaractor::pickupRadius, engine::AtLeast(0).Warn())
        .Field("mask", &PickupAttaractor::mask)
        .Field("DoNotTriggerPick", &PickupAttaractor::DoNotTriggerPick);
}

void PickupAttaractor::Start() {
    const int layer = world().settings().NameToLayer(mask);
    // Layer 8 gives the mask 256; the shift is skipped for a negative index, which would be
    // undefined.
    layerMask_ = layer < 0 ? 0u : 1u << layer;
}

void PickupAttaractor::FixedUpdate() {
    const engine::Physics2D* physics = engine::Physics2D::Get();
    if (!physics || layerMask_ == 0)
        return;
    radiusFloat = radius;
    // Searched again only while the reference is empty, so a player that appears later is still
    // found.
    if (!player)
        player = world().FindWithTag("Player");
    const glm::vec2 centre(transform().position());
    PullPickups(*physics, centre, {radiusFloat, forceMin, forceMax}, layerMask_, scratch_);
    CollectReached(layerMask_);
}

void PickupAttaractor::CollectReached(std::uint32_t layerMask) {
    // Zero or less switches collecting off while the pull goes on.
    if (!(pickupRadius > 0))
        return;
    engine::Physics2D::Get()->OverlapCircleAll(glm::vec2(transform().position()), pickupRadius,
                                               layerMask, scratch_);
    for (engine::Collider2D* collider : scratch_) {
        auto* pickup = collider->gameObject().GetComponent<PickUp>();
        if (!pickup || !pickup->canbeAttaracted)
            continue;
        // Without a player nobody receives it; it is taken all the same.
        pickup->Collect(DoNotTriggerPick ? nullptr : player.get());
    }
}

} // namespace Vexa
