/*
 * Decides once, at its start, whether the level may be paused from the overlay, and passes the
 * back action on to the pause page. The win button asks the game manager for the finish page
 * instead.
 */
#include "game/ui/InLevelUI.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/ui/PausePage.h"

namespace Vexa {

ENGINE_REFLECT(InLevelUI, engine::Behaviour, r) {
    r.Field("pauseButton", &InLevelUI::pauseButton);
}

ENGINE_ANIMATION_EVENT(InLevelUI, OnBackClicked);
ENGINE_ANIMATION_EVENT(InLevelUI, OnWinButtonClicked);

void InLevelUI::Start() {
    const GameManager* manager = GameManager::Instance;
    const LevelDesc* level = manager ? manager->currentLevelDesc.get() : nullptr;
    // Without a manager or a level description the level counts as a normal one, so the button
    // stays visible.
    notIntro_ = !level || !level->specialGameOverUI;
    if (engine::ui::Button* button = pauseButton.get())
        button->gameObject().SetActive(notIntro_);
}

void InLevelUI::OnBackClicked() {
    PausePage::Open();
}

void InLevelUI::OnWinButtonClicked() {
    if (GameManager* manager = GameManager::Instance)
        manager->ShowLevelFinishUI(false, 0);
}

void InLevelUI::OnApplicationPause(bool paused) {
    if (paused && notIntro_)
        OnBackClicked();
}

} // namespace Vexa
