#pragma once

#include <glm/vec2.hpp>

#include "engine/core/ObjectMacros.h"
#include "game/combat/ControllerBase.h"

namespace Vexa {

// The controller of desktop builds: mouse, keyboard, gamepad and touch screen through the named
// axes and buttons of data/project/input.json. "Fire" held fires, "Charge" held charges instead;
// a left-button drag (or a finger) moves the fighter with the pointer, the axes "Horizontal" and
// "Vertical" move it at its speed; "Bomb" and "Super" spend one of the first player's bombs or
// super weapons; "Pause" opens the pause page, or closes it when it is open.
class ControllerDesktop final : public ControllerBase {
    ENGINE_OBJECT(ControllerDesktop)
public:
    glm::vec2 lastMousePosition() const { return lastMousePosition_; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    // Firing and charging from the buttons, or from the fingers when one is down.
    void ReadFireState();
    void DragWithMouse();
    // A finger on a touch screen drags as the mouse does; true while one is down.
    bool DragWithFinger();
    void MoveByAxes();
    void UseConsumables();
    void TogglePause();

    glm::vec2 lastMousePosition_{0.0f};
    // Indexes of the input system's axes and buttons, found at start.
    int horizontal_ = -1, vertical_ = -1;
    int fire_ = -1, charge_ = -1, bomb_ = -1, super_ = -1, pause_ = -1;
};

} // namespace Vexa
