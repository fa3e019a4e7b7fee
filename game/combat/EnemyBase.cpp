#include "game/combat/EnemyBase.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(EnemyBase, GamePlayObjectBase, r) {
    r.Field("countEnemyKills", &EnemyBase::countEnemyKills)
        .Field("countInTotalEnemies", &EnemyBase::countInTotalEnemies)
        .Field("bossCoreCount", &EnemyBase::bossCoreCount, engine::AtLeast(0).Warn())
        .Field("enemySerial", &EnemyBase::enemySerial)
        .Field("wingmans", &EnemyBase::wingmans)
        .Field("leader", &EnemyBase::leader)
        .Field("lifeManagedByLeader", &EnemyBase::lifeManagedByLeader)
        .Field("killWingman", &EnemyBase::killWingman)
        .Field("isBoss", &EnemyBase::isBoss);
}

} // namespace Vexa
