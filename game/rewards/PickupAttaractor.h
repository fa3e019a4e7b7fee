#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/script/FzExprValue.h"

namespace engine {
class Collider2D;
}

namespace Vexa {

// A spot in the scene that draws attractable pickups in and collects those that reach
// `pickupRadius` for the player (or, with DoNotTriggerPick, only removes them).
// JSON fields: radius, forceMin, forceMax, pickupRadius, mask, DoNotTriggerPick.
class PickupAttaractor : public engine::Behaviour {
    ENGINE_OBJECT(PickupAttaractor)
public:
    FzFloatExprValue radius{0.0f};
    float forceMin = 0;
    float forceMax = 0;
    float pickupRadius = 0;
    // Layer name of the pickups it works on.
    std::string mask = "PickUp";
    bool DoNotTriggerPick = false;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void CollectReached(std::uint32_t layerMask);

    // The bit of `mask`, looked up once; 0 for a layer the project lacks.
    std::uint32_t layerMask_ = 0;

    engine::Ref<engine::GameObject> player;
    float radiusFloat = 0;
    std::vector<engine::Collider2D*> scratch_;
};

} // namespace Vexa
