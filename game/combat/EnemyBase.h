#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/GamePlayObjectBase.h"

namespace Vexa {

// The gameplay object of every enemy and boss. For now it carries the enemy's data (how it
// counts in the level's totals and kill statistics, its formation, whether it is a boss) on
// top of what the gameplay object base does; its own death bookkeeping (statistics, combo,
// formations) and weapon firing come later, so hit points and death are the base's for now.
class EnemyBase : public GamePlayObjectBase {
    ENGINE_OBJECT(EnemyBase)
public:
    // Counts in kill statistics and the combo.
    bool countEnemyKills = true;
    // Counts in the section's enemy total even when kills are not counted.
    bool countInTotalEnemies = false;
    // Boss cores this enemy is worth in the section totals.
    int bossCoreCount = 0;
    // Template data; nothing reads it.
    int enemySerial = -1;
    // This enemy's wingmen.
    std::vector<engine::Ref<engine::GameObject>> wingmans;
    engine::Ref<engine::GameObject> leader;
    // The leader removes this enemy, not the enemy itself.
    bool lifeManagedByLeader = false;
    // Kill every wingman when this enemy dies.
    bool killWingman = false;
    // Super hits do half damage to a boss.
    bool isBoss = false;
};

} // namespace Vexa
