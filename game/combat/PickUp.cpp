/*
 * Turns trigger contact with the player's fighter into a single collection. Touch pickups collect
 * in the enter callback, while timed ones gather seconds in the stay callback and lose them in
 * FixedUpdate when the last step reported no contact. Both ways end in Collect, which applies
 * OnPicked, then death and destruction.
 */
#include "game/combat/PickUp.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/FighterBase.h"
#include "game/pool/ObjectPool.h"

namespace Vexa {

ENGINE_REFLECT(PickUp, GamePlayObjectBase, r) {
    r.Field("canbeAttaracted", &PickUp::canbeAttaracted)
        .Field("attarctForcaScale", &PickUp::attarctForcaScale)
        .Field("pickUpTime", &PickUp::pickUpTime, engine::AtLeast(0).Warn())
        .Field("pickUpTakeTime", &PickUp::pickUpTakeTime)
        .Field("progressReduceSpeed", &PickUp::progressReduceSpeed, engine::AtLeast(0).Warn())
        .Field("progressIndicator", &PickUp::progressIndicator)
        .Field("currentPickupTime", &PickUp::currentPickupTime)
        .Field("picking", &PickUp::picking)
        .Field("currentPickupBooster", &PickUp::currentPickupBooster);
}

bool PickUp::CanBePicked() const {
    const engine::GameObject* player = world().FindWithTag("Player");
    return player && player->GetComponent<FighterBase>();
}

// Tests the tag of the collider's own object, so a child collider with another tag does not
// collect.
bool PickUp::IsValidPicker(const engine::Collider2D& other) const {
    return other.gameObject().tag() == "Player";
}

void PickUp::OnPicked(engine::GameObject* /*pickedBy*/) {}

void PickUp::Dead(DeadCause cause) {
    // The base death runs first, so its listeners are told before the object is handed over for
    // destruction.
    GamePlayObjectBase::Dead(cause);
    world().Destroy(&gameObject());
}

void PickUp::Collect(engine::GameObject* picker) {
    // Touch, sustained contact and attractors may all reach a pickup in one step.
    if (collected_ || isDead)
        return;
    // Set before OnPicked and Dead, so a nested call to Collect from either returns at the check
    // above.
    collected_ = true;
    if (picker)
        OnPicked(picker);
    Dead(DeadCause::killed);
    // Dead is virtual, so this also removes a pickup whose override does not destroy it.
    world().Destroy(&gameObject());
}

void PickUp::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Log::Info("[pickupdbg] triiger enter {0} {1}", gameObject().name(),
                      other.gameObject().name());
    if (!CanBePicked()) {
        picking = false;
        return;
    }
    if (!pickUpTakeTime && IsValidPicker(other))
        Collect(&other.gameObject());
}

void PickUp::OnTriggerStay2D(engine::Collider2D& other) {
    if (!CanBePicked()) {
        picking = false;
        return;
    }
    if (!pickUpTakeTime || collected_)
        return;
    engine::Log::Info("[pickupdbg] triggerstay {0} {1}", gameObject().name(),
                      other.gameObject().name());
    if (!IsValidPicker(other))
        return;
    engine::Log::Info("[pickupdbg] 11111111");
    const auto& settings = world().settings();
    const int layer = other.gameObject().layer();
    if (layer == settings.NameToLayer("Player") || layer == settings.NameToLayer("VoidPlayer"))
        picking = true;
    engine::Log::Info("[pickupdbg]{0} {1}", world().time().frameCount, picking);
    // No picker carries a contact-time boost yet (the rescuer loadouts bring one).
    currentPickupBooster = 1;
    // Added per callback: with a step of 0.02 s, a pickUpTime of 1 takes about 50 callbacks. A
    // pickUpTime of 0 collects on the first one.
    currentPickupTime += static_cast<float>(world().time().fixedDeltaTime) * currentPickupBooster;
    if (currentPickupTime >= pickUpTime) {
        engine::Log::Info("[pickupdbg] onpicked");
        Collect(&other.gameObject());
    }
}

void PickUp::FixedUpdate() {
    GamePlayObjectBase::FixedUpdate();
    // Gathered time only exists for sustained contact; touch pickups skip the player look-up.
    if (!pickUpTakeTime || collected_ || !CanBePicked())
        return;
    // At the default speed of 0.2, one gathered second takes five seconds without contact to
    // drain.
    if (!picking)
        currentPickupTime -=
            progressReduceSpeed * static_cast<float>(world().time().fixedDeltaTime);
    // The inner max keeps the upper bound at or above 0, because std::clamp is undefined when its
    // bounds are reversed.
    currentPickupTime = std::clamp(currentPickupTime, 0.0f, std::max(pickUpTime, 0.0f));
    // Contact callbacks of the coming step set it again.
    picking = false;
}

} // namespace Vexa
