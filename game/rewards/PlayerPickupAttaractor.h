#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/buffs/BuffValue.h"

namespace engine {
class Collider2D;
}

namespace Vexa {

// On the player's fighter: while a magnet buff is active, pulls pickups within `radius` towards
// the fighter, which then takes them by touch.
// JSON fields: radius, forceMin, forceMax.
class PlayerPickupAttaractor : public engine::Behaviour {
    ENGINE_OBJECT(PlayerPickupAttaractor)
public:
    float radius = 0;
    float forceMin = 0;
    float forceMax = 0;

    // The "magnet" slot's value in the last physics step (0: no magnet).
    float MagnetValue() const { return magnet_.Value(); }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    BuffValue magnet_;
    // The bit of the "PickUp" layer, looked up once; 0 when the project lacks it.
    std::uint32_t layerMask_ = 0;
    std::vector<engine::Collider2D*> scratch_;
};

} // namespace Vexa
