#include "game/control/MyController_Type2.h"

#include "engine/data/Reflect.h"
#include "engine/input/Input.h"

namespace Vexa {

ENGINE_REFLECT(MyController_Type2, ControllerBase, r) {
    r.Field("chargeMode", &MyController_Type2::chargeMode)
        .Field("debugDot", &MyController_Type2::debugDot);
}

void MyController_Type2::FixedUpdate() {
    using engine::Input;
    const int touches = Input::touchCount();
    if (touches == 0) {
        movingFingerID = -1;
        chargingFingerID = -1;
        SetFiring(false);
        SetCharging(true);
    } else {
        const bool oneFinger = touches < 2;
        SetFiring(oneFinger);
        SetCharging(!oneFinger);
        bool moved = false;
        for (int i = 0; i < touches && !moved; ++i) {
            const engine::Touch touch = Input::GetTouch(i);
            if (touch.fingerId == movingFingerID) {
                OnMoving(touch.position, touch.deltaPosition);
                moved = true;
            }
        }
        if (!moved) {
            const engine::Touch first = Input::GetTouch(0);
            movingFingerID = first.fingerId;
            OnMoveStart(first.position, first.deltaPosition);
        }
    }
    ControllerBase::FixedUpdate();
}

} // namespace Vexa
