#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "engine/render/ParticleSystem.h"
#include "game/pool/IPoolAware.h"
#include "game/script/FzExprValue.h"
#include "game/weapons/ParticleTweaker.h"
#include "game/weapons/ProjectileInitialSetting.h"
#include "game/weapons/WeaponControl.h"

namespace engine {
class LoadContext;
class Transform;
} // namespace engine

namespace Vexa {

class LoadoutContext;
class ObjectPool;

// One muzzle of a weapon: a socket of the socket host and the burst it fires from there.
// JSON fields: socketName, randomInitialOffsetX, randomInitialOffsetY, randomInitialSpread,
// burst, burstCone, useWeaponProjectileSettings, projectileInitialSetting.
struct WeaponBarrel {
    ENGINE_RECORD(WeaponBarrel)
public:
    // "_object" is the host's own origin.
    std::string socketName = "_object";
    // Full widths of the random position offset along host-local x and y.
    FzFloatExprValue randomInitialOffsetX{0.0f};
    FzFloatExprValue randomInitialOffsetY{0.0f};
    // Full width, in degrees, of the random angle added to each projectile.
    FzFloatExprValue randomInitialSpread{0.0f};
    // Projectiles per shot (whole part; below 2 means 1), spread evenly over burstCone degrees.
    FzFloatExprValue burst{1.0f};
    FzFloatExprValue burstCone{0.0f};
    bool useWeaponProjectileSettings = true;
    ProjectileInitialSetting projectileInitialSetting;
};

// Fires projectiles for every shooter: barrels on the sockets of a host, firing patterns that
// pick the barrels of each volley, a buffable fire rate, heat with overheating, a charge phase,
// an angular sweep, recoil, and its charge and muzzle effects. Driven from outside (events,
// enemies, weapon scripts, the player's controller); each physics step it cools, counts its charge
// down, fires a volley when allowed and advances its sweep. JSON fields: see the registration in
// WeaponBase.cpp (the members below, `projectile` for the template, `FireRate` for the base rate).
class WeaponBase : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(WeaponBase)
public:
    using Barrel = WeaponBarrel;
    enum class WeaponState : std::int32_t { idle = 0, firing = 1 };
    enum class FiringState : std::int32_t { firing = 0, charging = 1 };
    // TickTick: start to end, then back to start at once; TickTock: start to end and back.
    enum class SweepMode : std::int32_t { TickTick = 0, TickTock = 1 };
    // ByTime: degrees per second while firing; PerFire: degrees per volley.
    enum class SweepDrive : std::int32_t { ByTime = 0, PerFire = 1 };
    enum class ControlledBy : std::int32_t { None = 0, PlayerInput = 1 };

    // Scales enemy projectile speeds (lowered by slow-down effects); 1 normally.
    static inline float enemyProjectileSpeedModifier = 1;

    std::string fireAudioEvent;
    std::string chargingStartAudioEvent;
    std::string chargingStopAudioEvent;
    ControlledBy controlledBy = ControlledBy::None;
    ProjectileInitialSetting weaponProjectileInitialSetting;

    bool sweep = false;
    bool resetSweepOnFireStart = false;
    SweepMode sweepMode = SweepMode::TickTick;
    SweepDrive sweepDrive = SweepDrive::ByTime;
    FzFloatExprValue sweepStart{0.0f};
    FzFloatExprValue sweepEnd{0.0f};
    FzFloatExprValue sweepSpeed{0.0f};
    // From 0 upwards; see SweepAngle.
    float currentSweep = 0;

    // The projectile spawned last.
    engine::Ref<engine::GameObject> lastProjectile;
    bool attachProjectilesToWeapon = false;
    // Physics layer given to each projectile.
    int projectileLayer = 0;

    glm::vec3 recoilDirection{0.0f, -1.0f, 0.0f};
    float recoilLength = 0;
    // Half push, half recovery.
    float recoilTimeSpan = 0;
    bool recoil = false;
    bool recoilSocketOwner = false;
    // Turn each projectile towards the object tagged "Player".
    bool projectileLookAtPlayer = false;

    // Barrel indexes per volley: "-1" or "" for every barrel, "x" for a rest beat, else a list
    // such as "0,2".
    std::vector<std::string> firingPatterns;
    int currentFiringPatternIndex = 0;
    std::vector<Barrel> barrels;
    engine::Ref<engine::GameObject> projectile;

    float initialHeat = 0;
    bool initialOverHeated = false;
    bool shakeWhileCharing = false;
    bool shakeSocketOwnerWhileCharing = false;
    // Camera shake played on each volley.
    std::string fireShakeDesc;
    // Seconds of charge before firing; 0 for none.
    float chargingTime = 0;
    // Fixed-step time of the last volley.
    float lastShotTime = -1000;
    float maxHeat = 1;
    // Heat lost per second, normally and while overheated.
    float coolDownRate = 1;
    float coolDownRateAfterOverHeated = 1;
    float heatPerShot = 0;
    float fireStartTime = 0;
    bool autoBarrelSockeOwner = true;
    // Host of the barrels' sockets; the weapon's own object when empty.
    engine::Ref<engine::GameObject> barrelSocketOwner;
    // Once overheated, refuse to fire until the heat is back to 0.
    bool fullyCoolDown = false;
    // Told of each volley (its WeaponEventListener).
    engine::Ref<engine::GameObject> eventListener;
    // Picked out by name by events and weapon scripts; the object's name when empty.
    std::string weaponName;

    // The charge effect, made on the first charge on the socket chargingEffectSocketName of the
    // weapon's object and parented to the weapon.
    engine::Ref<engine::ParticleSystem> charingEffect;
    std::string chargingEffectSocketName;
    // Template data.
    bool bindChargingEffectToSocket = false;
    // The muzzle effect: one effect made at creation on the first barrel and played while the
    // weapon fires, or, with spawnFireEffectPerShot, one played per barrel shot.
    engine::Ref<engine::ParticleSystem> fireEffect;
    // Parent muzzle effects to the socket host (their names end in "_TempFireEffect").
    bool attachFireEffect = true;
    bool spawnFireEffectPerShot = false;
    ParticleTweaker particleTweaker;
    engine::Ref<engine::ParticleSystem> cachedFireEffect;

    // Base volleys per second (JSON "FireRate"); FireRate() applies the "firerate" buffs.
    float _firerate = 10;
    float FireRate() const;
    void SetFireRate(float rate) { _firerate = rate; }

    WeaponState weaponState() const { return weaponState_; }
    FiringState firingState() const { return firingState_; }
    void SetWeaponState(WeaponState state);
    void SetFiringState(FiringState state);
    bool Firing() const { return weaponState_ == WeaponState::firing; }

    float currentHeat() const { return currentHeat_; }
    bool overHeated() const { return overHeated_; }
    float chargingTimeRemain() const { return chargingTimeRemain_; }
    engine::ParticleSystem* chargingEffectInstance() const { return chargingEffect_.get(); }
    // Parsed firing patterns: barrel indexes per volley.
    const std::vector<std::vector<int>>& parsedFiringPatterns() const { return parsedPatterns_; }

    void FireStart();
    void FireEnd();
    // Fires from now for `duration` seconds of game time.
    virtual void FireForDuration(float duration);
    // The steps of a weapon script.
    void DoFireAction();
    void DoChargeAction(float duration);
    void DoIdleAction();
    // One volley now, whatever the state.
    virtual void ShootProjectiles();
    virtual bool CanFire() const;
    // Hands the charge timing to a weapon script (null gives it back).
    void SetControlled(WeaponControl* control);
    const WeaponControl* controller() const { return controller_.get(); }
    // The degrees the sweep adds to every projectile now.
    float SweepAngle() const;
    // The weapon's object is on the "Enemy" or "EnemyProjectile" layer.
    bool IsEnemyWeapon() const;
    // Hook for loadout weapons.
    virtual void OnEquiped() {}
    // The pool of the projectile template when it is pooled (the game manager's), else null.
    virtual ObjectPool* GetProjectilePool();

    // Removes the muzzle effects left attached to the weapon.
    void OnPooled() override;
    void OnUnpooled() override;
    // Data check: every firing pattern text parses.
    void CheckFiringPatterns(engine::LoadContext& ctx);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Hooks for special weapons: change a projectile before it is activated, or a barrel before
    // it fires (in place).
    virtual void ModifyProjectile(engine::GameObject& /*projectile*/) {}
    virtual Barrel& ModifyBarrel(Barrel& barrel) { return barrel; }
    virtual void FireShake();
    // A projectile from the template's pool (taken without completing it) or a fresh copy,
    // with the weapon's loadout slot handed to it.
    virtual engine::GameObject* SpawnProjectile();
    // When the weapon works for a loadout slot, the contexts of `shot` and its children that
    // take their slot from their weapon get it.
    void HandSlotTo(engine::GameObject& shot);

private:
    // Heat, overheating and the patterns as at start.
    void ResetForUse();
    void ParseFiringPattern();
    // Appends the barrel indexes of one pattern text; the piece that is not an index, if any.
    std::optional<std::string_view> ParsePatternText(std::string_view text,
                                                     std::vector<int>& pattern) const;
    void ShootProjectileFromBarrel(int barrelIndex);
    void PlaceProjectile(engine::GameObject& shot, const Barrel& barrel, const glm::vec3& position,
                         float angle, const glm::vec2& direction);
    void ApplyRecoil();
    // The object tagged "Player" that aimed projectiles turn to, or null.
    const engine::GameObject* PlayerToFace();
    // The charge shakes the weapon's or the host's nudge component, when asked to.
    void SetChargeShaking(bool shaking);
    void StartChargeEffect();
    void StopChargeEffect();
    // The charge effect, made when first needed (null without a template).
    engine::ParticleSystem* ChargeEffect();
    void PreCacheFireEffect();
    // A copy of fireEffect, tweaked, on `attach` at the local pose or in the world at the world
    // pose.
    engine::ParticleSystem* SpawnFireEffect(engine::Transform& attach,
                                            const glm::vec3& worldPosition, float worldRotation,
                                            const glm::vec3& localPosition, float localRotation);
    // Plays a muzzle effect for one barrel shot, reusing one of the weapon's that has finished.
    void PlayShotFireEffect(int barrelIndex);
    void UpdateFiring(float dt);
    engine::GameObject& SocketHost() const;
    // The range of the sweep in whole degrees (at least 1, so the position stays defined).
    float SweepRange() const;
    void RegisterProjectilePool();

    // The socket placement of a barrel, found once per host (no name lookups while firing).
    struct SocketFrame {
        glm::vec3 position{0.0f};
        float rotation = 0;
    };
    const SocketFrame& FrameOf(int barrelIndex);

    WeaponState weaponState_ = WeaponState::idle;
    FiringState firingState_ = FiringState::firing;
    float currentHeat_ = 0;
    bool overHeated_ = false;
    float chargingTimeRemain_ = 0;
    bool autoFiring_ = false;
    float autoFiringStopTime_ = 0;
    std::vector<std::vector<int>> parsedPatterns_;
    engine::Ref<WeaponControl> controller_;
    std::shared_ptr<ObjectPool> pool_;
    std::vector<SocketFrame> frames_;
    engine::Ref<engine::ParticleSystem> chargingEffect_;
    // Per-shot muzzle effects made so far; a finished one plays again instead of a new copy.
    std::vector<engine::Ref<engine::ParticleSystem>> shotEffects_;
    std::vector<LoadoutContext*> slotContexts_;
    engine::Ref<engine::GameObject> player_;
    engine::ObjectId framesHost_{};
    // The enemy layers, looked up once (names are not compared while firing).
    static constexpr int kLayerUnknown = -2;
    mutable int enemyLayer_ = kLayerUnknown;
    mutable int enemyShotLayer_ = kLayerUnknown;
};

ENGINE_ENUM_NAMES(WeaponBase::WeaponState, idle, firing);
ENGINE_ENUM_NAMES(WeaponBase::FiringState, firing, charging);
ENGINE_ENUM_NAMES(WeaponBase::SweepMode, TickTick, TickTock);
ENGINE_ENUM_NAMES(WeaponBase::SweepDrive, ByTime, PerFire);
ENGINE_ENUM_NAMES(WeaponBase::ControlledBy, None, PlayerInput);

} // namespace Vexa
