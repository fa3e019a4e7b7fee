/*
 * Applies one step of attraction towards a point: it queries a circle, skips whatever is not an
 * attractable pickup with a body, and pushes the rest. It keeps no state, so a lasting pull needs
 * a call in every physics step.
 */
#include "game/rewards/PickupPull.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/PickUp.h"

namespace Vexa {

void PullPickups(const engine::Physics2D& physics, glm::vec2 centre, const PullTuning& tuning,
                 std::uint32_t layerMask, std::vector<engine::Collider2D*>& scratch) {
    if (!(tuning.radius > 0))
        return;
    physics.OverlapCircleAll(centre, tuning.radius, layerMask, scratch);
    for (engine::Collider2D* collider : scratch) {
        engine::GameObject& object = collider->gameObject();
        const auto* pickup = object.GetComponent<PickUp>();
        if (!pickup || !pickup->canbeAttaracted)
            continue;
        auto* body = object.GetComponent<engine::Rigidbody2D>();
        if (!body)
            continue;
        const glm::vec2 offset = centre - glm::vec2(object.transform().position());
        const float distance = glm::length(offset);
        // At the centre there is no direction to pull in.
        if (!(distance > 0))
            continue;
        // A collider can overlap the circle while its object's position lies outside, so the ratio
        // is clamped and the force stays at forceMin there. With radius 4, forceMin 2 and forceMax
        // 10, a distance of 1 gives 8.
        const float strength = glm::mix(tuning.forceMax, tuning.forceMin,
                                        glm::clamp(distance / tuning.radius, 0.0f, 1.0f));
        body->AddForce(offset / distance * (strength * pickup->attarctForcaScale));
    }
}

} // namespace Vexa
