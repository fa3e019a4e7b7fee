#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/log/EnumNames.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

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

// Runs a timed script of weapon actions over a set of weapons. Events and buffs see this much
// of it: the id that picks controllers, the script, its looping and its restart. The stepping
// of the script over the weapons derives from it.
class WeaponControl : public engine::Behaviour {
public:
    // Picks controllers out for events; shown in the script's log lines.
    std::string idString;
    std::vector<WeaponAction> weaponActions;
    // Start over after the last action.
    bool loop = true;

    // Replaces the script and starts it from its first action at the next physics step: the run
    // begins now, no action is current and no time has accumulated in one.
    void SetWeaponActions(const std::vector<WeaponAction>& actions);

    // Fixed-step time at which the current run began.
    float startTime() const { return startTime_; }
    // Index of the current action; -1 before the first.
    int currentAction() const { return currentAction_; }
    // Length of the current action after carry-over.
    float currentActionTimespan() const { return currentActionTimespan_; }
    // Time accumulated in the current action.
    float durationOfCurrentAction() const { return durationOfCurrentAction_; }

protected:
    WeaponControl() = default;

    float currentActionTimespan_ = 0;
    float durationOfCurrentAction_ = 0;
    int currentAction_ = -1;
    float startTime_ = 0;
};

} // namespace Vexa
