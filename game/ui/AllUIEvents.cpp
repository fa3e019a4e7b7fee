/*
 * Routes menu events to the window manager, the game manager and the world. The class holds only
 * the intro level; handlers that need a manager look it up on each call and do without a missing
 * one. The logo handler branches on the saved intro state: a finished intro leads to the main
 * window, otherwise StartIntro shuts the curtain and PlayIntro loads the level once it has closed.
 */
#include "game/ui/AllUIEvents.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(AllUIEvents, engine::Behaviour, r) {
    r.Field("introMapDesc", &AllUIEvents::introMapDesc);
}
ENGINE_ANIMATION_EVENT(AllUIEvents, OnLogoScreenClicked);
ENGINE_ANIMATION_EVENT(AllUIEvents, OnLoadingScreenClosePlayed);
ENGINE_ANIMATION_EVENT(AllUIEvents, OnPlatformGameServiceClicked);
ENGINE_ANIMATION_EVENT(AllUIEvents, OnClosePlatformGameServiceClicked);
ENGINE_ANIMATION_EVENT(AllUIEvents, OnUpgradeClicked);
ENGINE_ANIMATION_EVENT(AllUIEvents, OnCloseUPgradeScreen);
ENGINE_ANIMATION_EVENT(AllUIEvents, UseCurrentFighter);
ENGINE_ANIMATION_EVENT(AllUIEvents, QuitGame);

namespace {

void PlayIntro(LevelDesc* desc) {
    engine::Log::Info("closed: start loading Intro");
    if (GameManager* manager = GameManager::Instance)
        manager->PlayLevel(desc);
}

// Switches the window's object itself on or off instead of going through OpenWindow or
// CloseWindow; a window that is not found is skipped.
void SetWindowShown(std::string_view name, bool shown) {
    if (WindowManager* windows = WindowManager::Current())
        if (engine::GameObject* window = windows->FindWindow(name))
            window->SetActive(shown);
}

} // namespace

void AllUIEvents::OnLogoScreenClicked() {
    WindowManager* windows = WindowManager::Current();
    GameManager* manager = GameManager::Instance;
    if (!windows || !manager)
        return;
    // Missing game data counts as an unfinished intro, so that case also goes on to the intro
    // level.
    if (manager->gameData && manager->gameData->IsIntroFinished()) {
        windows->CloseWindow(kLogo);
        windows->OpenWindow(WindowManager::kMainUI);
        return;
    }
    windows->CloseWindow(kLogo);
    // Set before StartIntro, because without a curtain the level is started inside that call.
    manager->currentLevelDifficulty = 0;
    StartIntro();
}

// This handler may sit on the logo window, which is gone by the time the curtain has shut:
// the callback keeps the level, not the handler.
void AllUIEvents::StartIntro() {
    LoadScreen* curtain = LoadScreen::instance;
    // With no curtain there is no closing animation to wait for, so the level starts at once.
    if (!curtain) {
        PlayIntro(introMapDesc.get());
        return;
    }
    LoadScreen::PlayClose();
    curtain->OnCloseAnimFinished = [desc = introMapDesc] { PlayIntro(desc.get()); };
}

// Ends in the same PlayIntro as the curtain's callback, but reads introMapDesc from this handler,
// which therefore has to exist still when the event arrives.
void AllUIEvents::OnLoadingScreenClosePlayed() {
    PlayIntro(introMapDesc.get());
}

void AllUIEvents::OnPlatformGameServiceClicked() {
    if (WindowManager* windows = WindowManager::Current())
        windows->OpenWindow(kGameService);
}

void AllUIEvents::OnClosePlatformGameServiceClicked() {
    if (WindowManager* windows = WindowManager::Current())
        windows->CloseWindow(kGameService);
}

void AllUIEvents::OnUpgradeClicked() {
    // The main window is hidden, not closed, so that OnCloseUPgradeScreen can show the same object
    // again.
    SetWindowShown(WindowManager::kMainUI, false);
    if (WindowManager* windows = WindowManager::Current())
        windows->OpenWindow(kUpgradeUI);
}

void AllUIEvents::OnCloseUPgradeScreen() {
    SetWindowShown(WindowManager::kMainUI, true);
    if (WindowManager* windows = WindowManager::Current())
        windows->CloseWindow(kUpgradeUI);
}

void AllUIEvents::UseCurrentFighter() {
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    // The choice comes from uiData, so it has to be stored there before this runs. Without game
    // data it is logged and goes no further.
    const std::string& fighter = manager->uiData.upgradeUISelectedFighter;
    engine::Log::Info("select:{0}", fighter);
    if (manager->gameData)
        manager->gameData->SelectFighter(fighter);
}

void AllUIEvents::QuitGame() {
    world().Quit();
}

} // namespace Vexa
