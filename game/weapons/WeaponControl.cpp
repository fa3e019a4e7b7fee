/*
 * Steps through a list of timed actions on the fixed clock and hands each one to the weapons found
 * through the slots. Awake settles the delay and caches the slots; Start may replace them with one
 * slot for everything, tells the weapons who controls them and resets the timing. FixedUpdate then
 * compares the accumulated time with the current span and, when it is used up, goes through
 * WeaponsDoAction, which sets the next span. The weapon list is rebuilt in one shared scratch
 * vector, so a reference to it holds only until the next ControlledWeapons call.
 */
#include "game/weapons/WeaponControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffContainer.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(WeaponAction, r) {
    r.Field("action", &WeaponAction::action);
    r.Field("duration", &WeaponAction::duration, engine::AtLeast(0).Warn());
}

ENGINE_REFLECT_RECORD(WeaponSlot, r) {
    r.Field("recursive", &WeaponSlot::recursive)
        .Field("weaponOwner", &WeaponSlot::weaponOwner)
        .Field("weaponName", &WeaponSlot::weaponName);
}

ENGINE_REFLECT(WeaponControl, engine::Behaviour, r) {
    r.Field("idString", &WeaponControl::idString)
        .Field("weaponActions", &WeaponControl::weaponActions)
        .Field("allWeapons", &WeaponControl::allWeapons)
        .Field("weapons", &WeaponControl::weapons)
        .Field("targetDisabledResponse", &WeaponControl::targetDisabledResponse)
        .Field("loop", &WeaponControl::loop)
        .Field("delay", &WeaponControl::delay, engine::AtLeast(0))
        .Field("useDelayFzfloat", &WeaponControl::useDelayFzfloat)
        .Field("delayFzfloat", &WeaponControl::delayFzfloat);
}

namespace {

// After the last action of a script that does not loop.
const WeaponAction& DefaultIdleAction() {
    static const WeaponAction action = [] {
        WeaponAction a;
        a.action = WeaponActionType::idle;
        // 100000 seconds is nearly 28 hours. Should even that run out, FixedUpdate finds the index
        // still past the end and issues this action again.
        a.duration = FzFloatExprValue(100000.0f);
        return a;
    }();
    return action;
}

} // namespace

void WeaponSlot::CollectWeapons(engine::GameObject* object, std::vector<WeaponBase*>& out) const {
    if (!object)
        return;
    // An index, not an iterator, because GetComponents may reallocate the vector. Entries before
    // it were filtered by earlier calls of this recursion: with 3 weapons in `out` and 2 added
    // here, only positions 3 and 4 are checked against the name.
    const auto first = static_cast<std::ptrdiff_t>(out.size());
    object->GetComponents<WeaponBase>(out);
    if (!weaponName.empty())
        out.erase(std::remove_if(out.begin() + first, out.end(),
                                 [&](const WeaponBase* w) { return w->weaponName != weaponName; }),
                  out.end());
    if (!recursive)
        return;
    const engine::Transform& t = object->transform();
    for (int i = 0; i < t.childCount(); ++i)
        CollectWeapons(&t.GetChild(i)->gameObject(), out);
}

void WeaponSlot::GetWeaponComponents(std::vector<WeaponBase*>& out) const {
    out.clear();
    engine::GameObject* owner = weaponOwner.get();
    if (!owner)
        return;
    // An inactive owner is only logged; its weapons are still returned.
    if (!owner->activeInHierarchy())
        engine::Log::Warning("{0} in WeaponControl  is Invalid", owner->name());
    // A cached slot does not search again: weapons added to the owner later are not seen, and
    // references that have become null are skipped.
    if (cached) {
        for (const auto& weapon : cachedWeapons)
            if (WeaponBase* w = weapon.get())
                out.push_back(w);
        return;
    }
    CollectWeapons(owner, out);
}

void WeaponSlot::CacheWeapons() {
    std::vector<WeaponBase*> found;
    // Must be cleared before collecting, or GetWeaponComponents would hand back the old cache
    // instead of searching.
    cached = false;
    GetWeaponComponents(found);
    cachedWeapons.assign(found.begin(), found.end());
    cached = true;
}

void WeaponControl::Awake() {
    // Evaluated once, without a context object, and written over `delay`, so every later
    // ResetTiming waits the same time.
    if (useDelayFzfloat)
        delay = delayFzfloat.Eval(nullptr);
    for (WeaponSlot& slot : weapons)
        slot.CacheWeapons();
}

void WeaponControl::Start() {
    if (allWeapons) {
        weapons.clear();
        // This slot is created after Awake has done the caching, so it stays uncached and searches
        // the hierarchy on every use.
        WeaponSlot& all = weapons.emplace_back();
        all.weaponOwner = &gameObject();
        all.recursive = true;
    }
    for (WeaponBase* weapon : ControlledWeapons())
        weapon->SetControlled(this);
    ResetTiming();
}

void WeaponControl::SetWeaponActions(const std::vector<WeaponAction>& actions) {
    if (&actions != &weaponActions)
        weaponActions = actions;
    startTime_ = static_cast<float>(world().time().fixedTime);
    currentAction_ = -1;
    // A span of zero makes the next FixedUpdate start action 0 at once, whereas ResetTiming puts
    // the delay here.
    currentActionTimespan_ = 0;
    durationOfCurrentAction_ = 0;
}

void WeaponControl::ResetTiming() {
    startTime_ = static_cast<float>(world().time().fixedTime);
    currentAction_ = -1;
    // The delay is treated as the span of action -1. With a delay of 1 and steps of 0.02, 50
    // updates accumulate the second and the 51st starts action 0.
    currentActionTimespan_ = delay;
    // A restarted script waits its whole delay again.
    durationOfCurrentAction_ = 0;
}

const std::vector<WeaponBase*>& WeaponControl::ControlledWeapons() {
    scratch_.clear();
    for (const WeaponSlot& slot : weapons) {
        // GetWeaponComponents clears its output, so each slot needs a list of its own before being
        // appended. A weapon covered by two slots appears twice.
        slot.GetWeaponComponents(slotScratch_);
        scratch_.insert(scratch_.end(), slotScratch_.begin(), slotScratch_.end());
    }
    return scratch_;
}

// Leaves currentAction_ alone; FixedUpdate has already moved it when it calls this.
void WeaponControl::GotoAction(int id) {
    WeaponsDoAction(weaponActions[id]);
}

void WeaponControl::WeaponsDoAction(const WeaponAction& action) {
    const engine::GameObject* context = &gameObject();
    // Evaluated once, so all weapons and the script's own timing work with the same length.
    const float duration = action.duration.Eval(context);
    engine::Log::Info("[weapons action] {3:f9} - > {0} : {1} {2}", idString, action.action,
                      duration, static_cast<double>(world().time().fixedTime - startTime_));
    for (WeaponBase* weapon : ControlledWeapons()) {
        switch (action.action) {
        case WeaponActionType::idle:
            weapon->DoIdleAction();
            break;
        case WeaponActionType::fire:
            weapon->DoFireAction();
            break;
        case WeaponActionType::charge:
            weapon->DoChargeAction(duration);
            break;
        }
    }
    // Time run past the end of the last span is taken off the new one, so rounding to whole steps
    // does not add up. With spans of 0.05 and steps of 0.02, the first ends at 0.06 and the next
    // gets 0.04, together 0.1 in five steps. If the excess is larger than the new duration, the
    // span turns negative and the next update moves on, carrying the rest.
    const float overshoot = currentActionTimespan_ < durationOfCurrentAction_
                                ? durationOfCurrentAction_ - currentActionTimespan_
                                : 0.0f;
    currentActionTimespan_ = duration - overshoot;
    durationOfCurrentAction_ = 0;
}

// With no weapons at all the answer is false, so an empty controller counts as disabled.
bool WeaponControl::AnyWeaponLive() {
    for (WeaponBase* weapon : ControlledWeapons())
        if (weapon->isActiveAndEnabled())
            return true;
    return false;
}

// Only rests of the script are scaled: at a rate of 2, a rest of 1 second is over in half a
// second. The initial delay (index -1) and the idling after the last action (index past the end)
// run at normal speed.
float WeaponControl::StepRate() {
    const int count = static_cast<int>(weaponActions.size());
    if (currentAction_ < 0 || currentAction_ >= count ||
        weaponActions[currentAction_].action != WeaponActionType::idle)
        return 1.0f;
    BuffContainer* container = BuffContainer::GetBuffContainerWithMapper(&gameObject(), this);
    return BuffContainer::Evaluate(container, "idlerate", 1.0f);
}

void WeaponControl::FixedUpdate() {
    bool advance = true;
    if (targetDisabledResponse != TargetDisabledResponse::None && !AnyWeaponLive()) {
        // Returning before any time is added lets the script resume exactly where it stood.
        if (targetDisabledResponse == TargetDisabledResponse::Pause)
            return;
        ResetTiming();
        for (WeaponBase* weapon : ControlledWeapons())
            weapon->DoIdleAction();
        advance = false;
    }
    const int count = static_cast<int>(weaponActions.size());
    // The accumulated steps are float sums (50 x 0.02 falls short of 1): a hair of slack keeps
    // an action from running one step long.
    constexpr float kSlack = 1e-4f;
    // An empty script must not get past this test, as the modulo below would divide by zero.
    if (advance && durationOfCurrentAction_ + kSlack >= currentActionTimespan_ && count > 0) {
        ++currentAction_;
        // With 3 actions, index 2 is followed by 3 % 3 = 0.
        if (loop)
            currentAction_ %= count;
        if (currentAction_ < count)
            GotoAction(currentAction_);
        else
            WeaponsDoAction(DefaultIdleAction());
    }
    // Added after the check, so this step already counts towards an action started above.
    durationOfCurrentAction_ += StepRate() * static_cast<float>(world().time().fixedDeltaTime);
}

} // namespace Vexa
