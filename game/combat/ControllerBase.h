#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace Vexa {

class ControllerConfig;
class FighterBase;

// The fighter's controller, on the anchor above the fighter: turns touches, mouse buttons and
// keys into the anchor's movement and into the firing and charging states, and starts and stops
// the player's weapons under the fighter's root to match. The input variants derive from it and
// set the states before the base physics step runs.
// JSON fields: touching.
class ControllerBase : public engine::Behaviour {
    ENGINE_OBJECT(ControllerBase)
public:
    // Controllers step after the level's progress (-1000) and before the camera that follows
    // the fighter (-900), the anchor's position modifier that keeps it in the playable rectangle
    // (-800) and the weapons: a step moves, clamps, then fires as the player asked. Each variant
    // registers it (a base's order is not passed on reliably at registration).
    static constexpr int kExecutionOrder = -950;

    // The controller started last; player weapons read its charging state.
    static inline engine::Ref<ControllerBase> currentController;

    // Settings asset from the game manager at start (no controller reads it).
    ControllerConfig* config = nullptr;
    // Kept for the templates; nothing reads them.
    glm::vec2 prevMousePos{0.0f};
    glm::vec2 touchDelta{0.0f};
    glm::vec2 touchPos{0.0f};
    bool touching = false;

    // The weapons should fire.
    virtual bool Firing() const { return _firing; }
    // The player holds a charge.
    bool Charging() const { return _charging; }
    // The first fighter on or below the controller's object, found at start.
    FighterBase* fighter() const;
    glm::vec2 touchOffset() const { return touchOffset_; }

    // A drag starts at `touchPos` (screen pixels): the offset between the anchor and the point
    // under the pointer is kept for the drag.
    virtual void OnMoveStart(glm::vec2 touchPos, glm::vec2 delta);
    // One physics step of a drag: the anchor heads for the point under the pointer plus the
    // kept offset at the fighter's speed.
    virtual void OnMoving(glm::vec2 touchPos, glm::vec2 delta);

    // `touch` is the finger that drags: its id, still down, and not a new finger that took over
    // the id of one lifted since the last step (that one starts a drag of its own).
    static bool ContinuesDrag(const engine::Touch& touch, int movingFingerID);
    // Still on the screen (not lifted or cancelled since the last step).
    static bool IsDown(const engine::Touch& touch);
    // Screen pixels to the world: the whole screen maps onto the playable area at the level's
    // current progress.
    static glm::vec2 TouchToWorld(glm::vec2 screenPoint);
    // World units per second now: the charging or normal speed, with the fighter's buffs.
    float MoveSpeed() const;
    // Moves the anchor towards `target` by at most `step`; reaching it places it there.
    void MoveTowards(glm::vec2 target, float step);

protected:
    ControllerBase() = default;
    void Start() override;
    // The weapon control: every player weapon under the root fires while Firing and stops
    // while charging. Variants call it after setting the states.
    void FixedUpdate() override;

    void SetFiring(bool firing) { _firing = firing; }
    void SetCharging(bool charging) { _charging = charging; }

    int movingFingerID = -1;
    int chargingFingerID = -1;

private:
    engine::Ref<FighterBase> fighter_;
    bool _firing = false;
    bool _charging = false;
    glm::vec2 touchOffset_{0.0f};
};

} // namespace Vexa
