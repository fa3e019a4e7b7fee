/*
 * Turns the current touches into firing, charging and drag calls once per fixed step, then runs
 * the base class's step. The dragging finger is remembered in movingFingerID between steps, so a
 * drag can go on while other fingers come and go.
 */
#include "game/control/MyController_Type2.h"

#include "engine/data/Reflect.h"
#include "engine/input/Input.h"

namespace Vexa {

ENGINE_REFLECT(MyController_Type2, ControllerBase, r) {
    r.Field("chargeMode", &MyController_Type2::chargeMode)
        .Field("debugDot", &MyController_Type2::debugDot)
        .ExecutionOrder(kExecutionOrder);
}

void MyController_Type2::FixedUpdate() {
    using engine::Input;
    const int touches = Input::touchCount();
    if (touches == 0) {
        // Forgotten here so that a later touch is not taken for the old drag.
        movingFingerID = -1;
        chargingFingerID = -1;
        SetFiring(false);
        SetCharging(true);
    } else {
        const bool oneFinger = touches < 2;
        SetFiring(oneFinger);
        SetCharging(!oneFinger);
        bool moved = false;
        // Stops at the first match, so OnMoving is called at most once per step.
        for (int i = 0; i < touches && !moved; ++i) {
            const engine::Touch touch = Input::GetTouch(i);
            if (ContinuesDrag(touch, movingFingerID)) {
                OnMoving(touch.position, touch.deltaPosition);
                moved = true;
            }
        }
        if (!moved) {
            // A finger lifted since the last step is still listed once; it drags no more.
            int first = 0;
            // Stops at the last touch even if that one is not down, which keeps the index in
            // range: with only the third of three down, it goes 0, 1, 2.
            while (first + 1 < touches && !IsDown(Input::GetTouch(first)))
                ++first;
            const engine::Touch touch = Input::GetTouch(first);
            movingFingerID = touch.fingerId;
            OnMoveStart(touch.position, touch.deltaPosition);
        }
    }
    ControllerBase::FixedUpdate();
}

} // namespace Vexa
