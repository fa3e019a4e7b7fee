/*
 * Takes an effect copy through its life: Spawn gets one from a pool or instantiates it, OnEnable
 * restarts it, and Update polls until Finish returns or destroys it. Age counts from startTime_,
 * which Restart rewrites, so one object can be played many times.
 */
#include "game/effects/PooledEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/effects/GamePlayCamera.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"

namespace Vexa {

ENGINE_REFLECT(PooledEffect, engine::Behaviour, r) {
    r.Field("duration", &PooledEffect::duration, engine::AtLeast(0).Warn())
        .Field("maxLifetime", &PooledEffect::maxLifetime, engine::AtLeast(0).Warn())
        .Field("shakeDesc", &PooledEffect::shakeDesc);
}

engine::GameObject* PooledEffect::Spawn(engine::World& world, const engine::GameObject* effect,
                                        const glm::vec3& position) {
    if (!effect)
        return nullptr;
    GameManager* manager = GameManager::Instance;
    ObjectPoolManager* pools = manager ? manager->poolManager.get() : nullptr;
    if (pools)
        if (std::shared_ptr<ObjectPool> pool =
                pools->GetPool(const_cast<engine::GameObject*>(effect))) {
            engine::GameObject* copy = pool->GetObjectFromPoolDefered();
            if (copy) {
                // Placed before the pool is told the copy is out, so anything that call sets going
                // already finds it at its final position.
                copy->transform().SetPosition(position);
                pool->ObjectJustOutofPool(copy);
                return copy;
            }
        }
    // Reached without a game manager, pool manager or pool, and also when the pool hands out
    // nothing.
    engine::GameObject* copy = world.Instantiate(*effect);
    if (copy) {
        copy->transform().SetPosition(position);
        copy->SetActive(true);
    }
    return copy;
}

float PooledEffect::age() const {
    return static_cast<float>(world().time().time) - startTime_;
}

void PooledEffect::OnEnable() {
    Restart();
}

void PooledEffect::Restart() {
    // The hierarchy is searched on the first activation only; particle systems added below later
    // are not restarted.
    if (!systemsFound_) {
        std::vector<engine::ParticleSystem*> found;
        gameObject().GetComponentsInChildren(found, true);
        systems_.assign(found.begin(), found.end());
        systemsFound_ = true;
    }
    startTime_ = static_cast<float>(world().time().time);
    for (const auto& ref : systems_)
        if (engine::ParticleSystem* system = ref.get()) {
            system->Stop(false);
            system->Clear(false);
            system->Play(false);
        }
    if (!shakeDesc.empty())
        GamePlayCamera::ShakeCamera(shakeDesc);
}

bool PooledEffect::ParticlesDone() const {
    for (const auto& ref : systems_)
        if (const engine::ParticleSystem* system = ref.get())
            if (!system->isStopped())
                return false;
    return true;
}

void PooledEffect::Update() {
    const float elapsed = age();
    // With duration 0.5 and maxLifetime 5, particles that stop at 1.2 s end the effect then, while
    // particles that never stop are cut at 5 s.
    if ((elapsed >= duration && ParticlesDone()) || elapsed >= maxLifetime)
        Finish();
}

void PooledEffect::Finish() {
    if (poolingEnabled_ && pool_)
        pool_->ReturnObjectToPool(&gameObject());
    else
        world().Destroy(&gameObject());
}

} // namespace Vexa
