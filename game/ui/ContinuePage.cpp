/*
 * Runs a timed offer driven by Update: a wait in real time, then a frozen game with a countdown,
 * then a single handover to the end screen. OnEnable sets the start values and holds level
 * progress, and OnDestroy releases that hold and restores the time scale. The button handlers act
 * on the same countDownTime that Update reads, so setting it to zero ends the offer at the next
 * Update after the wait.
 */
#include "game/ui/ContinuePage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/AnimationEvents.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(ContinuePage, engine::Behaviour, r) {
    r.Field("root", &ContinuePage::root)
        .Field("waitTime", &ContinuePage::waitTime, engine::AtLeast(0).Warn())
        .Field("initCountDownTime", &ContinuePage::initCountDownTime, engine::AtLeast(0).Warn())
        .Field("score", &ContinuePage::score)
        .Field("resurrectionGoldCost", &ContinuePage::resurrectionGoldCost)
        .Field("countDown", &ContinuePage::countDown)
        .Field("resumGameEvent", &ContinuePage::resumGameEvent)
        .Field("btnResurrectionUseGold", &ContinuePage::btnResurrectionUseGold)
        .Field("waitingForRewardedAd", &ContinuePage::waitingForRewardedAd);
}

ENGINE_ANIMATION_EVENT(ContinuePage, OnResurrectUseGold);
ENGINE_ANIMATION_EVENT(ContinuePage, StopCoundown);
ENGINE_ANIMATION_EVENT(ContinuePage, OpenGameOverScreen);

namespace {

constexpr const char* kWindowName = "ContinuePage";

} // namespace

// The gold button is judged once, here; the press itself checks the balance again through
// ComsumeGold.
void ContinuePage::Awake() {
    if (root)
        root->SetActive(false);
    const GameManager* manager = GameManager::Instance;
    engine::GameObject* button = btnResurrectionUseGold.get();
    engine::ui::Button* goldButton = button ? button->GetComponent<engine::ui::Button>() : nullptr;
    if (manager && manager->gameData && goldButton)
        goldButton->interactable = manager->gameData->gold >= manager->resurrectionGold;
}

void ContinuePage::OnEnable() {
    // Switching the page off and on again must not restart the countdown or pause the progress
    // twice.
    if (enabledOnce_)
        return;
    enabledOnce_ = true;
    if (LevelInfo* info = LevelInfo::Find())
        info->PauseProgressByUI(&gameObject());
    countDownTime = initCountDownTime;
    if (const GameManager* manager = GameManager::Instance; manager && resurrectionGoldCost)
        resurrectionGoldCost->text = std::to_string(manager->resurrectionGold);
    if (score)
        score->text = std::to_string(LevelStatistics::Instance().baseScore);
    createdTime = static_cast<float>(world().time().realtimeSinceStartup);
    countNumberTemp = static_cast<int>(std::floor(countDownTime));
    ShowCountdown();
}

void ContinuePage::Update() {
    engine::TimeState& time = world().time();
    // Measured on the real-time clock, which goes on whatever the time scale is.
    if (static_cast<float>(time.realtimeSinceStartup) - createdTime < waitTime)
        return;
    time.timeScale = 0;
    if (root && !root->activeSelf())
        root->SetActive(true);
    if (countDownTime <= 0) {
        OpenGameOverScreen();
        return;
    }
    // Uses the unscaled delta because the time scale is zero by now, and stops at zero so that no
    // negative number is shown.
    if (!waitingForRewardedAd)
        countDownTime = std::max(0.0f, countDownTime - static_cast<float>(time.unscaledDeltaTime));
    // Rounding down makes 8.98 read 8, so 0 is on screen for the last fraction of a second before
    // the end screen opens.
    const int whole = static_cast<int>(std::floor(countDownTime));
    if (whole == countNumberTemp)
        return;
    countNumberTemp = whole;
    ShowCountdown();
    if (engine::IHaptics* haptics = engine::Platform::haptics())
        haptics->Pulse(engine::HapticPulse::Light);
}

void ContinuePage::ShowCountdown() {
    if (countDown)
        countDown->text = std::to_string(countNumberTemp);
}

void ContinuePage::OnResurrectUseGold() {
    GameManager* manager = GameManager::Instance;
    if (countDownTime <= 0 || !manager || !manager->CanUseResurresion() || !manager->gameData)
        return;
    // The gold must be taken before the resurrection is used; a failed payment leaves the page
    // counting down.
    if (!manager->gameData->ComsumeGold(manager->resurrectionGold))
        return;
    manager->UseResurrection();
    engine::Audio::PostEvent(resumGameEvent);
}

void ContinuePage::OpenGameOverScreen() {
    // The page stays until the end of the frame: open the end screen once.
    if (gameOverOpened_)
        return;
    gameOverOpened_ = true;
    // Time runs again before the manager is looked up, so the game does not stay frozen when there
    // is none.
    world().time().timeScale = 1;
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    if (manager->windowManager)
        manager->windowManager->CloseWindow(kWindowName);
    manager->ShowLevelFinishUI(true, 0);
}

void ContinuePage::OnDestroy() {
    // Covers every way the page can go, including a resurrection that never reaches
    // OpenGameOverScreen.
    world().time().timeScale = 1;
    if (LevelInfo* info = LevelInfo::Find())
        info->StopPauseProgressByUI(&gameObject());
}

} // namespace Vexa
