#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/pool/IPoolableObject.h"

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace Vexa {

class ObjectPool;

// The root of a fire-and-forget effect (sparks, explosions, flashes). Each time it goes live it
// restarts every particle system below it and plays its camera shake; once it has lived
// `duration` seconds and its particles are gone (or after `maxLifetime` whatever they do) it goes
// back to its pool, or is removed when it was not made by one.
class PooledEffect : public engine::Behaviour, public IPoolableObject {
    ENGINE_OBJECT(PooledEffect)
public:
    // Seconds it lives at least (for parts that are not particles, e.g. a screen flash).
    float duration = 0;
    // Seconds after which it ends even with particles still out.
    float maxLifetime = 5;
    // Camera shake played as it starts; empty for none.
    std::string shakeDesc;

    // A copy of `effect` (pooled when the game has a pool manager) placed at `position`; null
    // without a template.
    static engine::GameObject* Spawn(engine::World& world, const engine::GameObject* effect,
                                     const glm::vec3& position);

    bool PoolingEnabled() const override { return poolingEnabled_; }
    void SetPoolingEnabled(bool enabled) override { poolingEnabled_ = enabled; }
    ObjectPool* GetPool() const override { return pool_.get(); }
    void SetPool(std::shared_ptr<ObjectPool> pool) override { pool_ = std::move(pool); }

    // Seconds since it last went live.
    float age() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Restart();
    bool ParticlesDone() const;
    void Finish();

    bool poolingEnabled_ = true;
    std::shared_ptr<ObjectPool> pool_;
    // Found once: a copy keeps its children.
    std::vector<engine::Ref<engine::ParticleSystem>> systems_;
    bool systemsFound_ = false;
    float startTime_ = 0;
};

} // namespace Vexa
