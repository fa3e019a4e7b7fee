/*
 * Turns a drag into movement of the anchor, and the firing and charging flags into weapon starts
 * and stops. OnMoveStart stores the gap between anchor and touched point; OnMoving adds that gap
 * to each new point and steps towards the sum. The flags must be set before FixedUpdate runs, or
 * the weapons lag a step behind the input.
 */
#include "game/combat/ControllerBase.h"

#include <glm/geometric.hpp>

#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "game/buffs/BuffContainer.h"
#include "game/combat/FighterBase.h"
#include "game/level/LevelInfo.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT(ControllerBase, engine::Behaviour, r) {
    r.Field("touching", &ControllerBase::touching).ExecutionOrder(kExecutionOrder);
}

void ControllerBase::Start() {
    currentController = this;
    fighter_ = gameObject().GetComponentInChildren<FighterBase>(true);
}

FighterBase* ControllerBase::fighter() const {
    return fighter_.get();
}

bool ControllerBase::ContinuesDrag(const engine::Touch& touch, int movingFingerID) {
    return touch.fingerId == movingFingerID && touch.phase != engine::TouchPhase::Began &&
           IsDown(touch);
}

bool ControllerBase::IsDown(const engine::Touch& touch) {
    return touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
}

glm::vec2 ControllerBase::TouchToWorld(glm::vec2 screenPoint) {
    const glm::vec2 screen = engine::Input::screenSize();
    const LevelInfo* level = LevelInfo::Instance();
    // Guards the division below and a missing level; the result is then the world origin.
    if (screen.x <= 0 || screen.y <= 0 || !level)
        return glm::vec2(0.0f);
    // On a 1080 x 1920 screen with a 10 x 20 playable area at progress 5, pixel (540, 480) gives n
    // = (0.5, 0.25) and the world point (0, 10).
    const glm::vec2 n = screenPoint / screen;
    const float w = level->PlayableWidth();
    const float h = level->PlayableHeight();
    return {w * n.x - w / 2, h * n.y + level->progress};
}

void ControllerBase::OnMoveStart(glm::vec2 screenPoint, glm::vec2 /*delta*/) {
    const glm::vec3 at = transform().position();
    // An anchor at (2, 3) touched at world point (1, 1) keeps the gap (1, 2), so it doesn't jump
    // under the finger.
    touchOffset_ = glm::vec2(at.x, at.y) - TouchToWorld(screenPoint);
}

float ControllerBase::MoveSpeed() const {
    FighterBase* f = fighter_.get();
    if (!f)
        return 0;
    const float normal = f->moveSpeed.Eval(nullptr);
    const float charging = f->chargingMoveSpeed.Eval(nullptr);
    const float speed = Charging() ? charging : normal;
    // Wingmen that add speed join here once loadouts have an in-play side.
    return BuffContainer::Evaluate(BuffContainer::GetBuffContainer(&f->gameObject()), "movespeed",
                                   speed);
}

void ControllerBase::MoveTowards(glm::vec2 target, float step) {
    engine::Transform& t = transform();
    const glm::vec3 at = t.position();
    const glm::vec2 d = target - glm::vec2(at.x, at.y);
    const float distance = glm::length(d);
    if (distance < step) {
        t.SetPosition(glm::vec3(target, 0.0f));
        return;
    }
    // Reached on the target only with a step of zero or less; the division below would then be 0 /
    // 0.
    if (distance <= 0)
        return;
    // A gap of (3, 4) is 5 long, so a step of 2 moves by (1.2, 1.6).
    const glm::vec2 move = d / distance * step;
    t.SetPosition(glm::vec3(at.x + move.x, at.y + move.y, at.z));
}

void ControllerBase::OnMoving(glm::vec2 screenPoint, glm::vec2 /*delta*/) {
    if (!fighter_.get())
        return;
    const float step = MoveSpeed() * static_cast<float>(world().time().fixedDeltaTime);
    MoveTowards(TouchToWorld(screenPoint) + touchOffset_, step);
}

void ControllerBase::FixedUpdate() {
    // Searching from the parent also finds weapons beside the controller.
    const engine::GameObject* root = gameObject().parent();
    if (!root)
        root = &gameObject();
    const bool firing = Firing();
    const bool charging = Charging();
    engine::ForEachComponentBelow<WeaponBase>(*root, [&](WeaponBase& weapon) {
        if (!weapon.enabled())
            return;
        if (weapon.controlledBy != WeaponBase::ControlledBy::PlayerInput &&
            !weapon.gameObject().CompareTag("Loadout"))
            return;
        if (firing && !weapon.Firing())
            weapon.FireStart();
        else if (!firing && weapon.Firing())
            weapon.FireEnd();
        // Charging wins over firing, even for a weapon started just above.
        if (charging && weapon.Firing())
            weapon.FireEnd();
    });
}

} // namespace Vexa
