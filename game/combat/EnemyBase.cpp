/*
 * Runs an enemy from spawn to removal, together with its formation. Hits lower the hit points;
 * Dead counts the first death, then handles the wingmen, the leader and the removal, in that
 * order. An enemy whose leader owns its lifetime stays after death, and the leader destroys it in
 * OnDestroy. Listeners and other enemies can remove this object midway, so Dead checks a reference
 * to itself before it goes on.
 */
#include "game/combat/EnemyBase.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/DamageBase.h"
#include "game/combat/Meta.h"
#include "game/core/GameManager.h"
#include "game/level/Combo.h"
#include "game/level/FiringEvent.h"
#include "game/level/LevelStatistics.h"
#include "game/pool/VexaHelper.h"
#include "game/weapons/WeaponBase.h"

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

namespace {

// Calls `f` on every weapon of the object and its active children.
template <class F> void ForEachWeapon(const engine::GameObject& object, F&& f) {
    for (const auto& c : object.components())
        if (auto* weapon = engine::ComponentCast<WeaponBase>(c.get());
            weapon && !c->isPendingDestroy())
            f(*weapon);
    // An inactive child hides its whole subtree from the walk, while the object passed in isn't
    // tested itself.
    for (const auto& child : object.children())
        if (child->activeSelf())
            ForEachWeapon(*child, f);
}

} // namespace

// ---- Hooks ----------------------------------------------------------------------------------

void EnemyBase::Awake() {
    GamePlayObjectBase::Awake();
    LevelStatistics::AddEnemySpawned();
    // Paired with RemoveEnemyAlive in OnDestroy and not with the death, so a dead enemy kept for
    // its leader still counts until it is destroyed.
    LevelStatistics::AddEnemyAlive();
}

namespace {

// Whether `wingman` is an enemy whose lifetime `leader` owns.
bool OwnedBy(const engine::GameObject& wingman, const engine::GameObject& leader) {
    const auto* enemy = wingman.GetComponent<EnemyBase>();
    // Being listed as a wingman isn't enough: one that names another leader, or keeps its own
    // lifetime, is left alone.
    return enemy && enemy->lifeManagedByLeader && enemy->leader == &leader;
}

void DestroyOwned(const std::vector<engine::Ref<engine::GameObject>>& wingmen,
                  const engine::GameObject& leader) {
    for (const auto& ref : wingmen)
        if (engine::GameObject* wingman = ref.get();
            wingman && !wingman->isPendingDestroy() && OwnedBy(*wingman, leader))
            VexaHelper::Destroy(wingman);
}

} // namespace

void EnemyBase::OnDestroy() {
    LevelStatistics::RemoveEnemyAlive();
    // Wingmen whose lifetime this leader owns go with it, the dead ones (which stayed for it)
    // and the living.
    DestroyOwned(deadOwnedWingmen_, gameObject());
    DestroyOwned(wingmans, gameObject());
}

void EnemyBase::OnTriggerEnter2D(engine::Collider2D& other) {
    const auto* old = other.gameObject().GetComponent<DamageBase>();
    if (!old)
        return;
    // The new hit points can kill and remove this object, so the log line needs proof that it
    // still exists.
    const engine::Ref<EnemyBase> self(this);
    SetHP(_hp - old->baseDamage);
    if (self)
        engine::Log::Info("{0} {1}", gameObject().name(), _hp);
}

// ---- Hits -----------------------------------------------------------------------------------

void EnemyBase::TakeDamage(const DamageInfoBase& dmgInfo, GamePlayObjectBase* /*dmgOwner*/) {
    if (isDead || invulnerable2)
        return;
    engine::Audio::PostEvent(onHitAudioEvent, &gameObject());
    const float damage = dmgInfo.baseDamage.Eval(nullptr);
    // A super hit of 10 takes 5 from a boss and 10 from any other enemy.
    SetHP(_hp - (isBoss && dmgInfo.isSuper ? 0.5f * damage : damage));
}

// ---- Firing ---------------------------------------------------------------------------------

void EnemyBase::OnEventTriggered(engine::Component* cmp) {
    // A null component or one of another type gives a null cast and is ignored.
    if (const auto* firing = dynamic_cast<const FiringEvent*>(cmp))
        Fire(*firing);
}

void EnemyBase::Fire(const FiringEvent& firing) {
    const float duration = firing.firingDuration;
    if (firing.weaponNames.empty()) {
        ForEachWeapon(gameObject(), [duration](WeaponBase& w) { w.FireForDuration(duration); });
        return;
    }
    // Name by name, so a weapon named twice starts twice.
    std::string_view names = firing.weaponNames;
    // With "a,b" the first round fires the weapons named a and leaves "b"; the second finds no
    // comma, takes the rest and ends the loop. Names must match exactly, so a space after a comma
    // becomes part of the name.
    while (true) {
        const std::size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        ForEachWeapon(gameObject(), [&](WeaponBase& w) {
            if (w.weaponName == name)
                w.FireForDuration(duration);
        });
        if (comma == std::string_view::npos)
            break;
        names.remove_prefix(comma + 1);
    }
}

// ---- Death ----------------------------------------------------------------------------------

void EnemyBase::Dead(DeadCause cause) {
    // A death a listener sets off inside this one is the same death.
    if (dying())
        return;
    const engine::Ref<EnemyBase> self(this);
    // The count comes before the base death and is skipped when isDead is already set, so a
    // repeated call doesn't count twice.
    if (!isDead) {
        CountDeath(cause);
        GamePlayObjectBase::Dead(cause);
        // A listener may have removed the object at once.
        if (!self)
            return;
    }
    // If two such enemies list each other, the first kills the second, whose cascade calls Dead on
    // the first again; the flag stops that call from starting another round.
    if (killWingman && !killingWingmen_)
        KillWingmen(cause);
    if (!self)
        return;
    // The leader is told while this object still exists, since it looks the object up in its list
    // and may keep a reference to it.
    if (engine::GameObject* leaderObject = leader.get())
        if (auto* leaderEnemy = leaderObject->GetComponent<EnemyBase>())
            leaderEnemy->NotifyWingmanDead(&gameObject());
    if (!self)
        return;
    // With an empty leader reference no leader is left to do the removal, so the enemy removes
    // itself even when lifeManagedByLeader is set.
    if (!leader || !lifeManagedByLeader)
        VexaHelper::Destroy(&gameObject());
}

void EnemyBase::CountDeath(DeadCause cause) {
    // Leaving is a miss for the combo and not a kill, and it drops no blood pack.
    if (cause == DeadCause::endOfLife) {
        if (countEnemyKills)
            Combo::Instance().OnEnemyMissed(*this);
        if (isBoss)
            ReportKillMissions();
        return;
    }
    if (countEnemyKills) {
        LevelStatistics::AddEnemyKilled();
        Combo::Instance().OnEnemyGotKilled(*this);
    }
    // Independent of countEnemyKills: an uncounted enemy that is killed can drop a pack too.
    const GameManager* manager = GameManager::Instance;
    if (manager && manager->spawnBloodPackAfterEnemyDead)
        SpawnBloodPack();
}

// Precondition: the game manager exists. CountDeath checks it before calling.
void EnemyBase::SpawnBloodPack() {
    const engine::GameObject* pack = GameManager::Instance->bloodPackPrefab.get();
    if (!pack) {
        engine::Log::Warning("{0}: no blood pack to drop", gameObject().name());
        return;
    }
    world().Instantiate(*pack, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void EnemyBase::KillWingmen(DeadCause cause) {
    killingWingmen_ = true;
    // A copy: the deaths below change the list (a wingman whose leader is this one leaves it).
    const std::vector<engine::Ref<engine::GameObject>> copy = wingmans;
    const engine::Ref<EnemyBase> self(this);
    for (const auto& ref : copy) {
        engine::GameObject* wingman = ref.get();
        auto* enemy = wingman ? wingman->GetComponent<EnemyBase>() : nullptr;
        // The wingman dies of the leader's cause, so wingmen of a leader that left are counted as
        // missed and not as killed.
        if (enemy)
            enemy->Dead(cause);
        else
            engine::Log::Warning("{0} wingman is null", gameObject().name());
        // Once this object is gone its flag must not be written, so the reset below is skipped.
        if (!self)
            return;
    }
    killingWingmen_ = false;
}

void EnemyBase::NotifyWingmanDead(engine::GameObject* wingman) {
    // A null `wingman` matches empty references, which are then dropped.
    std::erase_if(wingmans, [wingman](const auto& ref) { return ref.get() == wingman; });
    // A dead wingman that waits here can be told to die again and report again; the search keeps
    // it in the list once.
    if (wingman && OwnedBy(*wingman, gameObject()) &&
        std::find(deadOwnedWingmen_.begin(), deadOwnedWingmen_.end(), wingman) ==
            deadOwnedWingmen_.end())
        deadOwnedWingmen_.emplace_back(wingman);
}

} // namespace Vexa
