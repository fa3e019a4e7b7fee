#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "game/pool/IPoolAware.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

class WeaponBase;

// What a weapon script step makes its weapons do. Stored as a 32-bit number.
enum class WeaponActionType : std::int32_t { charge = 0, fire = 1, idle = 2 };
ENGINE_ENUM_NAMES(WeaponActionType, charge, fire, idle);

// One step of a weapon script: charge, fire or rest for `duration` seconds.
struct WeaponAction {
    ENGINE_RECORD(WeaponAction)
public:
    WeaponActionType action = WeaponActionType::charge;
    // Seconds; evaluated with the controller's object as context.
    FzFloatExprValue duration{0.0f};
};

// The weapons of one object that a weapon script drives.
// JSON fields: recursive, weaponOwner, weaponName.
struct WeaponSlot {
    ENGINE_RECORD(WeaponSlot)
public:
    // Also the weapons of every descendant of the owner.
    bool recursive = false;
    engine::Ref<engine::GameObject> weaponOwner;
    // When not empty, only the weapons with this weaponName.
    std::string weaponName;
    // Filled once at creation; a slot without it collects on every use.
    std::vector<engine::Ref<WeaponBase>> cachedWeapons;
    bool cached = false;

    // The slot's weapons, appended to `out` (cleared first).
    void GetWeaponComponents(std::vector<WeaponBase*>& out) const;
    void CacheWeapons();

private:
    void CollectWeapons(engine::GameObject* object, std::vector<WeaponBase*>& out) const;
};

// Runs a timed script of weapon actions (charge, fire or rest for so long) over a set of
// weapons, after an initial delay, optionally looping. It takes over the charge timing of its
// weapons; rests are sped up or slowed down by the "idlerate" buffs.
// JSON fields: idString, weaponActions, allWeapons, weapons, targetDisabledResponse, loop, delay,
// useDelayFzfloat, delayFzfloat.
class WeaponControl : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(WeaponControl)
public:
    // What to do while none of the weapons is enabled and active.
    enum class TargetDisabledResponse : std::int32_t { None = 0, Pause = 1, Reset = 2 };

    // Picks controllers out for events; shown in the script's log lines.
    std::string idString;
    std::vector<WeaponAction> weaponActions;
    // Control every weapon on this object and its descendants.
    bool allWeapons = false;
    std::vector<WeaponSlot> weapons;
    TargetDisabledResponse targetDisabledResponse = TargetDisabledResponse::None;
    // Start over after the last action.
    bool loop = true;
    // Seconds before the first action.
    float delay = 0;
    bool useDelayFzfloat = false;
    FzFloatExprValue delayFzfloat{0.0f};

    // Replaces the script and starts it from its first action at the next physics step: the run
    // begins now, no action is current and no time has accumulated in one.
    void SetWeaponActions(const std::vector<WeaponAction>& actions);
    // Starts the script again from its delay.
    void ResetTiming();
    // Runs action `id` now (a valid index).
    void GotoAction(int id);

    // Fixed-step time at which the current run began.
    float startTime() const { return startTime_; }
    // Index of the current action; -1 before the first.
    int currentAction() const { return currentAction_; }
    // Length of the current action after carry-over.
    float currentActionTimespan() const { return currentActionTimespan_; }
    // Time accumulated in the current action.
    float durationOfCurrentAction() const { return durationOfCurrentAction_; }

    void OnPooled() override {}
    void OnUnpooled() override { ResetTiming(); }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    float currentActionTimespan_ = 0;
    float durationOfCurrentAction_ = 0;
    int currentAction_ = -1;
    float startTime_ = 0;

private:
    void WeaponsDoAction(const WeaponAction& action);
    // Every controlled weapon, into the scratch list (kept, so steps allocate nothing).
    const std::vector<WeaponBase*>& ControlledWeapons();
    bool AnyWeaponLive();
    float StepRate();

    std::vector<WeaponBase*> scratch_;
    std::vector<WeaponBase*> slotScratch_;
};

ENGINE_ENUM_NAMES(WeaponControl::TargetDisabledResponse, None, Pause, Reset);

} // namespace Vexa
