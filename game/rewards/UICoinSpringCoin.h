#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "game/combat/PickUp.h"

namespace Vexa {

class InGameCoinUI;

// A flying coin of a coin effect: it pops out at its launch velocity, is pulled to its counter
// like a weight on a spring, and on arrival adds `num` to the counter's pivot. A coin that has
// not arrived after `maxFlightTime` lands at once, so a counter never misses coins for a slow
// flight.
//
// JSON fields (besides PickUp's): "num", "target", "stiffness", "damping", "arriveDistance",
// "maxFlightTime", "velocity".
class UICoinSpringCoin final : public PickUp {
    ENGINE_OBJECT(UICoinSpringCoin)
public:
    std::uint32_t num = 0;
    engine::Ref<InGameCoinUI> target;
    // Pull per unit of distance (1/s²) and the damping of the velocity (1/s).
    float stiffness = 60;
    float damping = 9;
    // World units from the counter at which the coin counts as arrived.
    float arriveDistance = 0.3f;
    // Seconds of flight after which the coin lands wherever it is.
    float maxFlightTime = 3;
    // World units per second; the effect sets the launch velocity.
    glm::vec2 velocity{0.0f};

    // Adds `num` to the target's pivot; the pickup's own effect is not wanted here.
    void OnPicked(engine::GameObject* pickedBy) override;

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    static glm::vec2 Aim(const InGameCoinUI& counter);

    float flightTime_ = 0;
};

} // namespace Vexa
