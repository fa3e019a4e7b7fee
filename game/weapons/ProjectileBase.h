#pragma once

#include <memory>

#include "game/combat/GamePlayObjectBase.h"
#include "game/pool/IPoolableObject.h"

namespace engine {
class Collider2D;
}

namespace Vexa {

// A bullet, missile, beam or thrown object fired by a weapon. It dies on contact with a body
// (one that deals contact damage or can be hurt) and goes back to the pool that made it, or is
// destroyed when it has none.
// JSON fields: killAfterCollide, PoolingEnabled (and those of GamePlayObjectBase).
class ProjectileBase : public GamePlayObjectBase, public IPoolableObject {
    ENGINE_OBJECT(ProjectileBase)
public:
    bool killAfterCollide = true;
    bool _poolingEnabled = true;

    bool PoolingEnabled() const override { return _poolingEnabled; }
    void SetPoolingEnabled(bool enabled) override { _poolingEnabled = enabled; }
    ObjectPool* GetPool() const override { return ownerPool_.get(); }
    void SetPool(std::shared_ptr<ObjectPool> pool) override { ownerPool_ = std::move(pool); }

    // Kills the projectile now.
    void Desinate() { Dead(DeadCause::killed); }
    // Back to its pool, or destroyed without one (or with pooling off).
    void DestroySelf();

    void OnUnpooled() override;
    void Dead(DeadCause cause) override;

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    std::shared_ptr<ObjectPool> ownerPool_;
};

// The ordinary bullet.
class SimpleProjectile : public ProjectileBase {
    ENGINE_OBJECT(SimpleProjectile)
};

} // namespace Vexa
