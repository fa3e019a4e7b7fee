/*
 * Forwards the buttons of the game-service window to the platform service and the cloud manager.
 * Leaderboards and achievements need only the platform service, while loading and saving go
 * through PlayCloudDataManager, which receives the waiting panel in Start. The handlers look their
 * singletons up at each press and test them before use.
 */
#include "game/social/GameServiceUI.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/PlayCloudDataManager.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(GameServiceUI, engine::Behaviour, r) {
    r.Field("loadingModelWindow", &GameServiceUI::loadingModelWindow);
}
ENGINE_ANIMATION_EVENT(GameServiceUI, ShowLeaderBoard);
ENGINE_ANIMATION_EVENT(GameServiceUI, ShowArchievements);
ENGINE_ANIMATION_EVENT(GameServiceUI, LoadFromCloud);
ENGINE_ANIMATION_EVENT(GameServiceUI, ShowSelectUI);
ENGINE_ANIMATION_EVENT(GameServiceUI, SaveToCloud);
ENGINE_ANIMATION_EVENT(GameServiceUI, Close);

// The manager gets the pointer as it is at this moment; a later change of loadingModelWindow is
// not passed on.
void GameServiceUI::Start() {
    if (PlayCloudDataManager* cloud = PlayCloudDataManager::Instance())
        cloud->SetLoadingWindow(loadingModelWindow.get());
}

void GameServiceUI::ShowLoading() {
    if (engine::GameObject* panel = loadingModelWindow.get())
        panel->SetActive(true);
}

void GameServiceUI::ShowLeaderBoard() {
    if (engine::IGameService* service = engine::Platform::gameService())
        service->ShowLeaderboards();
}

void GameServiceUI::ShowArchievements() {
    if (engine::IGameService* service = engine::Platform::gameService())
        service->ShowAchievements();
}

// The panel goes up before the selection is requested.
void GameServiceUI::LoadFromCloud() {
    ShowLoading();
    ShowSelectUI();
}

// Also registered as an event of its own, and then no waiting panel is raised.
void GameServiceUI::ShowSelectUI() {
    engine::Log::Error("ShowSelectUI");
    if (PlayCloudDataManager* cloud = PlayCloudDataManager::Instance())
        cloud->ShowSelectedUI();
}

// The checks and the serialisation come before ShowLoading, so a save that is refused leaves no
// waiting panel on the screen.
void GameServiceUI::SaveToCloud() {
    PlayCloudDataManager* cloud = PlayCloudDataManager::Instance();
    GameManager* manager = GameManager::Instance;
    if (!cloud || !cloud->isAuthenticated()) {
        engine::Log::Error("SaveToCloud Social.Active.localUser.authenticated == false!");
        return;
    }
    if (!manager || !manager->gameData)
        return;
    // The result can be empty, so it is tested before it is dereferenced, and a failed
    // serialisation uploads nothing.
    const auto text = manager->gameData->SerializeForCloudStorage();
    if (!text) {
        engine::Log::Error("[cloud] the save record gives no text; nothing is saved");
        return;
    }
    ShowLoading();
    cloud->SaveToCloud(*text);
}

// Closes by name through the window manager, so kWindowName has to stay the name the window is
// opened under.
void GameServiceUI::Close() {
    if (GameManager* manager = GameManager::Instance; manager && manager->windowManager)
        manager->windowManager->CloseWindow(PlayCloudDataManager::kWindowName);
}

} // namespace Vexa
