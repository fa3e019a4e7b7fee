#include "game/enemies/BossCore.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/FighterBase.h"
#include "game/core/GameManager.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(BossCore, GamePlayObjectBase, r) {}

void BossCore::Start() {
    GamePlayObjectBase::Start();
    LevelStatistics::AddBossCoreSpawned();
}

void BossCore::OnTriggerEnter2D(engine::Collider2D& other) {
    // Only the fighter's own colliders (or those of its parts) collect.
    if (!other.gameObject().GetComponentInParent<FighterBase>())
        return;
    Collect();
}

void BossCore::Collect() {
    // Two colliders of the fighter may touch in one step; the core counts once.
    if (isDead)
        return;
    LevelStatistics::AddBossCoreKilled();
    if (GameManager* manager = GameManager::Instance; manager && manager->gameData)
        manager->gameData->AddMissionProgress("pickBuffBossCore", 1);
    Dead(DeadCause::killed);
    world().Destroy(&gameObject());
}

} // namespace Vexa
