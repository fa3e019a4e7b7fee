/*
 * Reads the input system and turns it into firing state, movement, consumable use and pausing.
 * Each fixed step sets the firing state, applies the pointer drag, then the axes, then the
 * consumables, and ends with the base controller's step. The pause button is read in Update
 * instead. The helpers called from FixedUpdate dereference the input system unchecked and rely on
 * the check made there.
 */
#include "game/control/ControllerDesktop.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/InputSystem.h"
#include "game/combat/FighterBase.h"
#include "game/combat/Player.h"
#include "game/core/GameManager.h"
#include "game/ui/PausePage.h"

namespace Vexa {

ENGINE_REFLECT(ControllerDesktop, ControllerBase, r) {
    r.ExecutionOrder(kExecutionOrder);
}

namespace {

engine::InputSystem* InputOf(const engine::World& world) {
    return engine::InputSystem::For(&world);
}

} // namespace

void ControllerDesktop::Start() {
    ControllerBase::Start();
    if (const engine::InputSystem* input = InputOf(world())) {
        horizontal_ = input->FindAxis("Horizontal");
        vertical_ = input->FindAxis("Vertical");
        fire_ = input->FindButton("Fire");
        charge_ = input->FindButton("Charge");
        bomb_ = input->FindButton("Bomb");
        super_ = input->FindButton("Super");
        pause_ = input->FindButton("Pause");
        // Without this start value, a drag in the first step would be measured from (0, 0) and the
        // fighter would get a large false movement.
        lastMousePosition_ = input->mousePosition();
    }
}

void ControllerDesktop::FixedUpdate() {
    if (InputOf(world())) {
        ReadFireState();
        DragWithMouse();
        MoveByAxes();
        UseConsumables();
    }
    // Runs last, once this step's firing state is set, and also when there is no input system.
    ControllerBase::FixedUpdate();
}

void ControllerDesktop::Update() {
    const engine::InputSystem* input = InputOf(world());
    // One press toggles the page once, however many fighters are in play.
    if (input && input->GetButtonDown(pause_) && currentController.get() == this)
        TogglePause();
}

void ControllerDesktop::ReadFireState() {
    const engine::InputSystem& input = *InputOf(world());
    bool firing = input.GetButton(fire_);
    bool charging = input.GetButton(charge_);
    if (!input.GetMouseButton(0)) {
        // Fingers: one fires, two or more charge.
        int live = 0;
        for (int i = 0; i < input.touchCount(); ++i)
            live += IsDown(input.GetTouch(i)) ? 1 : 0;
        if (live == 1)
            firing = true;
        else if (live >= 2)
            charging = true;
    }
    // Charging wins: with "Fire" held and two fingers down both flags are true here, and only
    // charging remains.
    if (charging)
        firing = false;
    SetFiring(firing);
    SetCharging(charging);
}

void ControllerDesktop::DragWithMouse() {
    const engine::InputSystem& input = *InputOf(world());
    const glm::vec2 mouse = input.mousePosition();
    if (input.GetMouseButton(0)) {
        if (input.GetMouseButtonDown(0))
            OnMoveStart(mouse, glm::vec2(0.0f));
        // Passes the movement since the last step: from (100, 100) to (110, 95) gives (10, -5).
        OnMoving(mouse, mouse - lastMousePosition_);
    } else if (!DragWithFinger()) {
        movingFingerID = -1;
    }
    // Updated with the button up as well, so the next drag is measured from where the pointer is,
    // not from where the last drag ended.
    lastMousePosition_ = mouse;
}

bool ControllerDesktop::DragWithFinger() {
    const engine::InputSystem& input = *InputOf(world());
    int first = -1;
    for (int i = 0; i < input.touchCount(); ++i) {
        const engine::Touch touch = input.GetTouch(i);
        if (!IsDown(touch))
            continue;
        // The finger that owns the drag is looked for among all touches before another may take
        // over. If finger 3 drags and is lifted while finger 5 stays down, finger 5 starts a new
        // drag through OnMoveStart below.
        if (ContinuesDrag(touch, movingFingerID)) {
            OnMoving(touch.position, touch.deltaPosition);
            return true;
        }
        if (first < 0)
            first = i;
    }
    if (first < 0)
        return false;
    const engine::Touch touch = input.GetTouch(first);
    movingFingerID = touch.fingerId;
    OnMoveStart(touch.position, touch.deltaPosition);
    return true;
}

void ControllerDesktop::MoveByAxes() {
    const engine::InputSystem& input = *InputOf(world());
    glm::vec2 stick(input.GetAxis(horizontal_), input.GetAxis(vertical_));
    if (stick == glm::vec2(0.0f) || !fighter())
        return;
    // Diagonals go no faster than straight lines.
    const float length = glm::length(stick);
    // A stick of (1, 1) has length 1.41 and becomes about (0.71, 0.71). Shorter deflections are
    // left alone, so (0.5, 0) moves at half speed.
    if (length > 1)
        stick /= length;
    const glm::vec3 at = transform().position();
    const float step = MoveSpeed() * static_cast<float>(world().time().fixedDeltaTime);
    transform().SetPosition(glm::vec3(at.x + stick.x * step, at.y + stick.y * step, at.z));
}

void ControllerDesktop::UseConsumables() {
    const engine::InputSystem& input = *InputOf(world());
    const GameManager* manager = GameManager::Instance;
    // Consumables are taken from player 0, whichever fighter this controller sits on.
    Player* player = manager ? manager->GetPlayer(0) : nullptr;
    if (!player)
        return;
    if (input.GetButtonDown(bomb_))
        player->UseBomb();
    if (input.GetButtonDown(super_))
        player->UseUltWeapon();
}

void ControllerDesktop::TogglePause() {
    // Asks the page itself instead of keeping a flag, so closing it in another way does not upset
    // the next press.
    if (PausePage::IsOpen())
        PausePage::Close();
    else
        PausePage::Open();
}

} // namespace Vexa
