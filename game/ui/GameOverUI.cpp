#include "game/ui/GameOverUI.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(GameOverUI, engine::Behaviour, r) {
    r.Field("waitTime", &GameOverUI::waitTime, engine::AtLeast(0).Warn())
        .Field("root", &GameOverUI::root)
        .Field("AdRewardClaimed", &GameOverUI::AdRewardClaimed);
}

void GameOverUI::Awake() {
    instance = this;
    if (root)
        root->SetActive(false);
}

void GameOverUI::OnEnable() {
    if (enabledOnce_)
        return;
    enabledOnce_ = true;
    if (LevelInfo* info = LevelInfo::Find())
        info->PauseProgressByUI(&gameObject());
    openedAt_ = world().time().realtimeSinceStartup;
}

void GameOverUI::Update() {
    if (shown_ || world().time().realtimeSinceStartup - openedAt_ < waitTime)
        return;
    shown_ = true;
    if (root)
        root->SetActive(true);
}

void GameOverUI::OnDestroy() {
    CloseBothWindows();
    if (instance == this)
        instance = nullptr;
}

void GameOverUI::OnAdRewardClaimed() {
    AdRewardClaimed = true;
}

void GameOverUI::CloseBothWindows() {
    GameManager* manager = GameManager::Instance;
    if (!manager || !manager->windowManager)
        return;
    manager->windowManager->CloseWindow("PlayerWinWindow");
    manager->windowManager->CloseWindow("PlayerDeadWindow");
}

void GameOverUI::Close() {
    CloseBothWindows();
    if (GameManager::Instance)
        GameManager::Instance->ExitCurrentLevel();
}

void GameOverUI::RestartLevel() {
    CloseBothWindows();
    if (GameManager::Instance)
        GameManager::Instance->RestartLevel();
}

} // namespace Vexa
