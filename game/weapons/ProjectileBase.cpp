#include "game/weapons/ProjectileBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/DamageOnColide.h"
#include "game/pool/ObjectPool.h"

namespace Vexa {

ENGINE_REFLECT(ProjectileBase, GamePlayObjectBase, r) {
    r.Field("killAfterCollide", &ProjectileBase::killAfterCollide)
        .Field("PoolingEnabled", &ProjectileBase::_poolingEnabled);
}

ENGINE_REFLECT(SimpleProjectile, ProjectileBase, r) {}

void ProjectileBase::Start() {
    GamePlayObjectBase::Start();
    timeSpawnned = static_cast<float>(world().time().time);
}

void ProjectileBase::OnUnpooled() {
    GamePlayObjectBase::OnUnpooled();
    isDead = false;
    timeSpawnned = static_cast<float>(world().time().time);
}

void ProjectileBase::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!killAfterCollide || isDead)
        return;
    const engine::GameObject& hit = other.gameObject();
    // A body that can be hurt stops the projectile too: the fighters and most enemies carry
    // no contact damage of their own, and a bullet passing through them would hit every step.
    const GamePlayObjectBase* body = hit.GetComponentInChildren<GamePlayObjectBase>();
    if (hit.GetComponent<DamageOnColide>() || (body && !body->isDead))
        Dead(DeadCause::killed);
}

void ProjectileBase::Dead(DeadCause cause) {
    if (isDead)
        return;
    GamePlayObjectBase::Dead(cause);
    DestroySelf();
    isDead = true;
}

void ProjectileBase::DestroySelf() {
    if (_poolingEnabled && ownerPool_)
        ownerPool_->ReturnObjectToPool(&gameObject());
    else
        world().Destroy(&gameObject());
}

} // namespace Vexa
