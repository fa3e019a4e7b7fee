#include "game/weapons/WeaponControl.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(WeaponAction, r) {
    r.Field("action", &WeaponAction::action);
    r.Field("duration", &WeaponAction::duration, engine::AtLeast(0).Warn());
}

void WeaponControl::SetWeaponActions(const std::vector<WeaponAction>& actions) {
    if (&actions != &weaponActions) weaponActions = actions;
    startTime_ = static_cast<float>(world().time().fixedTime);
    currentAction_ = -1;
    currentActionTimespan_ = 0;
    durationOfCurrentAction_ = 0;
}

} // namespace Vexa
