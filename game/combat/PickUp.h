#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/pool/IPoolableObject.h"

namespace engine {
class Collider2D;
}

namespace Vexa {

class ObjectPool;

// Something the player's fighter collects: on touch, or after staying on it for `pickUpTime`
// when `pickUpTakeTime` is set. Subclasses apply their effect in OnPicked. A pickup is
// collected at most once, and a collected one is destroyed, never given back to its pool.
class PickUp : public GamePlayObjectBase, public IPoolableObject {
    ENGINE_OBJECT(PickUp)
public:
    // Attractors may pull and collect it.
    bool canbeAttaracted = false;
    // Multiplier of attraction forces on it.
    float attarctForcaScale = 0;
    // Seconds of contact needed when pickUpTakeTime is set.
    float pickUpTime = 0;
    bool pickUpTakeTime = false;
    // Loss of gathered contact time per second without contact.
    float progressReduceSpeed = 0.2f;
    // Optional progress display. Nothing is shown on it yet: the indicator's own component
    // (segments, sounds, distress sign) is not part of the game so far.
    engine::Ref<engine::Behaviour> progressIndicator;

    bool PoolingEnabled() const override { return true; }
    // Pickups always pool; the setting is ignored.
    void SetPoolingEnabled(bool) override {}
    ObjectPool* GetPool() const override { return _objectPool.get(); }
    void SetPool(std::shared_ptr<ObjectPool> pool) override { _objectPool = std::move(pool); }

    // A fighter tagged "Player" is in the scene.
    bool CanBePicked() const;
    // Only the player's own colliders collect.
    virtual bool IsValidPicker(const engine::Collider2D& other) const;
    // The effect on whoever picked it; nothing here.
    virtual void OnPicked(engine::GameObject* pickedBy);
    // The gameplay object's death, then the object goes.
    void Dead(DeadCause cause) override;

    // Contact time gathered so far, seconds.
    float CurrentPickupTime() const { return currentPickupTime; }
    // OnPicked for `picker` (skipped when null), death and destruction, once. Touch, sustained
    // contact and attractors all collect through it.
    void Collect(engine::GameObject* picker);

protected:
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

private:
    float currentPickupTime = 0;
    // The player stayed in contact during the last physics step.
    bool picking = false;
    // Last contact-time multiplier.
    float currentPickupBooster = 1;
    std::shared_ptr<ObjectPool> _objectPool;
    bool collected_ = false;
};

} // namespace Vexa
