#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "game/combat/IDeadAware.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

// A shield around the player: the fighter (the object tagged "Player") is invulnerable from the
// shield's start until `shieldDuration` seconds of game time have passed or `maxHitCount`
// colliders have entered the shield's trigger; then every IDeadAware on the shield and below
// is told, and the shield object goes. The fighter keeps a short grace time after it.
// JSON fields: lifeByHitCount, maxHitCount, shieldDuration.
class PlayerShield final : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(PlayerShield)
public:
    // Not read.
    bool lifeByHitCount = false;
    int maxHitCount = 1;
    FzFloatExprValue shieldDuration{0.0f};

    int currentHitCount() const { return currentHitCount_; }
    float shieldStartTime() const { return shieldStartTime_; }

    // The shield is gone: the fighter is no longer protected by it.
    void OnDead(DeadCause cause) override;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    // Tells the shield's IDeadAware components and removes the shield (once).
    void End(DeadCause cause);

    int currentHitCount_ = 0;
    float shieldStartTime_ = 0;
    // shieldDuration as evaluated at the start.
    float duration_ = 0;
    bool ended_ = false;
};

} // namespace Vexa
