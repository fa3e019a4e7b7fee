#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/loadout/LoadoutSlot.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

class ControllerBase;
class GameDataModel;
class Loadout;
class WeaponBase;

// The player's ship. It sits in the tree the fighter assembler builds: root (the fighter, its
// anchor and every installed loadout) → anchor (controller, scrolling) → fighter. Besides the
// gameplay object's hit points it keeps the protected time after spawning and after hits, the
// untouchable state once every enemy is dead, and the exit at the end of the level: the
// "FighterLeave" animation, then the win screen.
class FighterBase : public GamePlayObjectBase {
    ENGINE_OBJECT(FighterBase)
public:
    // Template data; nothing reads them.
    int unlockPrice1 = 0;
    int unlockPrice2 = 0;
    // Item id of this fighter type (set by the assembler).
    std::string fighterID;
    // Seconds on the protected layer after each hit.
    float voidAfterColliedByEnemy = 0.2f;
    // Seconds on the protected layer after spawning.
    float spawnProtectTime = 3;
    // Camera kick strength by damage amount.
    engine::AnimationCurve DamangeResponseImpact;
    // Holds the main weapons (set by the assembler).
    engine::Ref<engine::GameObject> weaponNode;
    engine::Ref<WeaponBase> ultWeapon;
    engine::Ref<WeaponBase> bombWeapon;
    // World units per second.
    FzFloatExprValue moveSpeed;
    FzFloatExprValue chargingMoveSpeed;
    // Dropped at death, indexed by power-up level − 1.
    std::vector<engine::Ref<engine::GameObject>> fighterDeadBuffPackage;
    // Template data; nothing reads it.
    engine::Ref<engine::GameObject> originalThrusterParticle;
    // Angular speed of the hit blink, radians per second.
    float blinkingSpeed = 20;
    // Spawned at start when the "initialfire" upgrade is owned.
    engine::Ref<engine::GameObject> initialFireRateBuffPrefab;
    // A shield is up.
    bool invulnerableByShield = false;
    // Seconds of grace after a shield ends.
    float invulnerableTimeAfterShieldDestoyed = 0.1f;
    // Game time at which the last shield ended.
    float shieldDestroyTime = 0;

    // Starts the spawn protection (fixed-step time).
    void JustSpanwed();
    // Every enemy is dead: untouchable, on the protected layer, and the main weapons go off
    // after a delay.
    void OnAllEnemyKilled();
    // The level's end was reached: plays the exit once; the win screen follows when it ends.
    void OnLevelFinished();
    // Enters the exit: the controller goes, "FighterLeave" plays, the loadouts are told.
    void CinematicMode();

    // The fighter's parent.
    engine::GameObject* GetAnchor() const;
    // The parent of the anchor: holds the anchor and every installed loadout.
    engine::GameObject* GetRoot() const;
    // The nearest controller on the fighter or above it; null without one.
    ControllerBase* GetController() const;
    // No controller: false; else the controller's charging, or true while it does not fire.
    bool Charging() const;

    // Every loadout under the root (the wingmen are the same list).
    std::vector<Loadout*> GetAllLoadouts() const;
    std::vector<Loadout*> GetAllWingman() const { return GetAllLoadouts(); }
    // The first loadout under the root installed in `slot`, its object, or null.
    Loadout* GetLoadout(ELoadoutSlot slot) const;
    engine::GameObject* GetLoadoutRoot(ELoadoutSlot slot) const;
    // True when a loadout IS installed in `slot` (the name is the callers' own).
    bool LoadoutSlotEmpty(ELoadoutSlot slot) const { return GetLoadout(slot) != nullptr; }
    // A weapon that places its barrels by itself takes the fighter as their host.
    void HookWeapon(WeaponBase& weapon);

    // Fires the bomb (the super weapon) when it can fire and the save record gives up one
    // "bomb" ("superpower"); counts the mission value "useBomb" ("useSuper"). False when
    // nothing fired: no weapon, it cannot fire, none left or the save failed.
    bool FireBomb();
    bool FireSuperWeapon();
    // The test drive's fighter flew off: its whole tree goes.
    void OnFighterLeftTestDrive();
    void DismissTestDriveMode() {}

    bool IsInvulnerable() override;
    // A hit: sound, hit points, haptic tap and the level's hurt flag unless the fighter is
    // forced invulnerable or just lost its shield; then the protected layer restarts and the
    // camera is kicked away from the attacker's movement.
    void TakeDamage(const DamageInfoBase& dmgInfo, GamePlayObjectBase* dmgOwner) override;
    void OnHpChanged(float oldHp) override;
    // The base death, then the fighter goes and the continue page or the loss screen opens.
    void Dead(DeadCause cause) override;

    bool postLevelState() const { return postLevelState_; }
    bool cinematicMode() const { return cinematicMode_; }
    bool levelIsFinished() const { return levelIsFinished_; }
    float spawnedTime() const { return spawnedTime_; }
    float lastColliedByEnemyTime() const { return lastColliedByEnemyTime_; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    // The hit blink and the exit check.
    void Blink();
    void CheckExit();
    // The power-up package for the fire-rate boost's stacks, at the fighter's position.
    void DropPowerUpPackage();
    // Fires `weapon` through its script after the save record gave up one count.
    bool FireSpecial(WeaponBase* weapon, bool (GameDataModel::*consume)(), const char* mission);
    // Moves the fighter to the named layer; `cached` keeps the layer's number.
    void UseLayer(int& cached, const char* layerName);

    bool postLevelState_ = false;
    bool cinematicMode_ = false;
    float lastColliedByEnemyTime_ = 0;
    // Seconds from the last enemy's death until the main weapons are switched off.
    float enemyKilledClock_ = 6;
    float spawnedTime_ = 0;
    bool levelIsFinished_ = false;
    // Layer numbers looked up once.
    int playerLayer_ = -1;
    int voidPlayerLayer_ = -1;
};

} // namespace Vexa
