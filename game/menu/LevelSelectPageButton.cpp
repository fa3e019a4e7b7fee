/*
 * Plays "lock" or "unlock" on an animator to follow whether the button on the same object is
 * interactable. Start finds the button, and Update calls Animate only when isLocked_ disagrees
 * with it.
 */
#include "game/menu/LevelSelectPageButton.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"

namespace Vexa {

ENGINE_REFLECT(LevelSelectPageButton, engine::Behaviour, r) {
    r.Field("unlockedAnimator", &LevelSelectPageButton::unlockedAnimator);
}

void LevelSelectPageButton::Start() {
    btn_ = GetComponent<engine::ui::Button>();
    // The opposite of the current state, so the first frame animates the state it is in.
    isLocked_ = btn_ && btn_->interactable;
}

void LevelSelectPageButton::OnEnable() {
    // Null until Start has run, so the first animation is left to Update.
    if (!btn_)
        return;
    // Plays on every later enable, even if the lock state is unchanged.
    Animate(!btn_->interactable);
}

void LevelSelectPageButton::Update() {
    if (!btn_)
        return;
    if (!btn_->interactable && !isLocked_)
        Animate(true);
    else if (btn_->interactable && isLocked_)
        Animate(false);
}

void LevelSelectPageButton::Animate(bool locked) {
    isLocked_ = locked;
    if (engine::Animator* animator = unlockedAnimator.get())
        animator->Play(locked ? "lock" : "unlock");
}

} // namespace Vexa
