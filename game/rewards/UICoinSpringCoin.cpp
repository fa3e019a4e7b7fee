/*
 * Flies a coin towards its counter like a damped spring and collects it on arrival or timeout.
 * Each fixed step aims, tests for landing, then moves. Collect is given the counter's object,
 * while OnPicked credits `target` and ignores the picker.
 */
#include "game/rewards/UICoinSpringCoin.h"

#include <array>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/InGameCoinUI.h"

namespace Vexa {

ENGINE_REFLECT(UICoinSpringCoin, PickUp, r) {
    r.Field("num", &UICoinSpringCoin::num)
        .Field("target", &UICoinSpringCoin::target)
        .Field("stiffness", &UICoinSpringCoin::stiffness, engine::AtLeast(0).Warn())
        .Field("damping", &UICoinSpringCoin::damping, engine::AtLeast(0).Warn())
        .Field("arriveDistance", &UICoinSpringCoin::arriveDistance, engine::AtLeast(0).Warn())
        .Field("maxFlightTime", &UICoinSpringCoin::maxFlightTime, engine::AtLeast(0).Warn())
        .Field("velocity", &UICoinSpringCoin::velocity);
}

glm::vec2 UICoinSpringCoin::Aim(const InGameCoinUI& counter) {
    // The middle of the counter's rectangle, where its number is, rather than its pivot.
    if (const auto* rect = counter.GetComponent<engine::ui::RectTransform>()) {
        // Corners 0 and 2 are taken as diagonal opposites, so (1, 2) and (5, 4) give (3, 3).
        const std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    }
    return glm::vec2(counter.transform().position());
}

void UICoinSpringCoin::OnEnable() {
    GamePlayObjectBase::OnEnable();
    // A re-enabled coin gets its full flight time again; `velocity` is kept, so a relaunch must
    // set it.
    flightTime_ = 0;
}

void UICoinSpringCoin::OnPicked(engine::GameObject* /*pickedBy*/) {
    if (InGameCoinUI* counter = target.get())
        counter->AddPivot(num);
}

void UICoinSpringCoin::FixedUpdate() {
    PickUp::FixedUpdate();
    InGameCoinUI* counter = target.get();
    if (!counter || isDead)
        return;
    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    flightTime_ += dt;
    engine::Transform& own = transform();
    const glm::vec3 position = own.position();
    const glm::vec2 toTarget = Aim(*counter) - glm::vec2(position);
    // The step's time is already added, so a `maxFlightTime` of 0 lands the coin on its first
    // step.
    if (glm::length(toTarget) <= arriveDistance || flightTime_ >= maxFlightTime) {
        Collect(&counter->gameObject());
        return;
    }
    // The new velocity moves the coin: from rest 2 units away, with stiffness 60 and a 0.02 s
    // step, it becomes 2.4 and the coin moves 0.048.
    velocity += (toTarget * stiffness - velocity * damping) * dt;
    own.SetPosition(position + glm::vec3(velocity * dt, 0.0f));
}

} // namespace Vexa
