#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "game/pool/IPoolAware.h"
#include "game/script/FzExprValue.h"

namespace engine {
class Collider2D;
}

namespace Vexa {

enum class TracingProjectileTargetType : std::int32_t { Player = 0, Enemy = 1 };
ENGINE_ENUM_NAMES(TracingProjectileTargetType, Player, Enemy);

// Homing: steers its projectile's mover towards a target it is given or searches for, drops the
// target beyond a radius, and drives the mover's speeds while it traces or idles.
// JSON fields: desinateAfterReachTarget, targetReachThreshold, tracingTarget, autoSearchTarget,
// traceCount, targetSearchRadius, targetLostRadius, controlsSpeed, tracingAccerlation,
// tracingTargetSpeed, tracingDeccerlation, idleTargetSpeed, targetType, searchInterval,
// lookatTarget, tracePlayerAboveMe.
class TracingTarget : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(TracingTarget)
public:
    // Layer mask searched for enemies: layer 9 only.
    static inline std::uint32_t enemyLayers = 512;

    bool desinateAfterReachTarget = false;
    float targetReachThreshold = 0.05f;
    engine::Ref<engine::GameObject> tracingTarget;
    bool autoSearchTarget = false;
    // Picks allowed over the projectile's lives (pooled copies keep their count).
    int traceCount = 1;
    FzFloatExprValue targetSearchRadius{100.0f};
    FzFloatExprValue targetLostRadius{100.0f};
    bool controlsSpeed = false;
    FzFloatExprValue tracingAccerlation{1.0f};
    FzFloatExprValue tracingTargetSpeed{5.0f};
    FzFloatExprValue tracingDeccerlation{1.0f};
    FzFloatExprValue idleTargetSpeed{1.0f};
    TracingProjectileTargetType targetType = TracingProjectileTargetType::Player;
    float searchInterval = 0.2f;
    float lastSearchTime = -100;
    bool lookatTarget = true;
    bool tracePlayerAboveMe = true;

    int targetPickedCount() const { return targetPickedCount_; }
    void SearchTarget();

    void OnPooled() override { Forget(); }
    void OnUnpooled() override { Forget(); }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void Forget();
    // Heads for the target; false when it was dropped as too far.
    bool Steer(const glm::vec2& toTarget);
    // One pass over the candidates: no gameplay object first, then higher tracing priority,
    // then nearer; ties keep the query's order.
    engine::GameObject* PickEnemy(const glm::vec2& self) const;

    int targetPickedCount_ = 0;
    std::vector<engine::Collider2D*> candidates_;
};

} // namespace Vexa
