#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/level/IActionListener.h"

namespace engine {
class Collider2D;
}

namespace Vexa {

class FiringEvent;

// The gameplay object of every enemy and boss (and of each centipede segment). On top of the
// base's hit points and death it counts itself in the level statistics, feeds the combo, halves
// super hits on bosses, fires its weapons when a firing event reaches it, and runs formations:
// a leader with wingmen, where the death of one can kill the others and the leader may own its
// wingmen's lifetime.
// JSON fields: countEnemyKills, countInTotalEnemies, bossCoreCount, enemySerial, wingmans,
// leader, lifeManagedByLeader, killWingman, isBoss.
class EnemyBase : public GamePlayObjectBase, public IActionListener {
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
    // Super hits do half damage to a boss; a boss leaving still counts for the kill missions.
    bool isBoss = false;

    void TakeDamage(const DamageInfoBase& dmgInfo, GamePlayObjectBase* dmgOwner) override;
    // Statistics and combo on the first death, then the base death, then the formation: the
    // wingmen (killWingman), the leader's notice and this object's removal. The formation steps
    // also run when an already dead enemy is told to die again.
    void Dead(DeadCause cause) override;
    // A firing event makes the named weapons (all when it names none) on this object and its
    // children fire; other events are ignored.
    void OnEventTriggered(engine::Component* cmp) override;
    // A wingman of this leader died: it leaves `wingmans` (one whose lifetime this leader owns
    // is removed with the leader).
    virtual void NotifyWingmanDead(engine::GameObject* wingman);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    // Statistics, combo and the boss's leave-counts of a first death.
    void CountDeath(DeadCause cause);
    void SpawnBloodPack();
    void KillWingmen(DeadCause cause);
    void Fire(const FiringEvent& firing);

    // The wingman cascade is running: a wingman listing this enemy back does not restart it.
    bool killingWingmen_ = false;
    // Dead wingmen whose lifetime this leader owns: they stay until it goes.
    std::vector<engine::Ref<engine::GameObject>> deadOwnedWingmen_;
};

} // namespace Vexa
