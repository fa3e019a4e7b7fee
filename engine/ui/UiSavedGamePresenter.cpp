/*
 * Answers a saved-game selection with a screen copied from a UI template, and installs the UI
 * presenters on the platform's desktop services. ShowSelection closes the previous screen, makes a
 * new one and hands it the request, the answer handler and the store.
 */
#include "engine/ui/UiSavedGamePresenter.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DesktopAdverts.h"
#include "engine/platform/FolderSavedGames.h"
#include "engine/platform/Platform.h"
#include "engine/ui/SavedGamesScreen.h"
#include "engine/ui/UiAdvertPresenter.h"
#include "engine/ui/UiTemplateCopy.h"

namespace engine::ui {

UiSavedGamePresenter::UiSavedGamePresenter(World& world, std::string screenTemplate)
    : world_(world), template_(std::move(screenTemplate)) {}

SavedGamesScreen* UiSavedGamePresenter::screen() const {
    return screen_.get();
}

UiSavedGamePresenter::~UiSavedGamePresenter() {
    if (SavedGamesScreen* screen = screen_.get())
        screen->Close();
}

void UiSavedGamePresenter::ShowSelection(const SavedGameSelection& selection,
                                         ChosenHandler onChosen) {
    if (SavedGamesScreen* previous = screen_.get())
        previous->Close();
    // Cleared first, so a failed copy leaves screen() null.
    screen_ = nullptr;
    SavedGamesScreen* screen =
        CopyUiTemplateWith<SavedGamesScreen>(world_, template_, "Saved-game selection");
    if (!screen) {
        // An empty answer tells the caller that nothing was chosen.
        if (onChosen)
            onChosen(std::nullopt);
        return;
    }
    // Looked up for each selection rather than kept; the screen is given a null store when there
    // is no platform system.
    PlatformSystem* platform = PlatformSystem::For(&world_);
    ISavedGames* store = platform ? platform->services().savedGames.get() : nullptr;
    screen->ShowSelection(selection, std::move(onChosen), store);
    screen_ = screen;
}

void InstallDesktopPresenters(World& world) {
    PlatformSystem* platform = PlatformSystem::For(&world);
    if (!platform) {
        Log::Warning("UI presenters: the world has no platform system");
        return;
    }
    PlatformServices& services = platform->services();
    // The cast gives null both for a missing service and for one of another kind, so either is
    // skipped.
    if (auto* adverts = dynamic_cast<DesktopAdverts*>(services.adverts.get()))
        adverts->SetPresenter(std::make_unique<UiAdvertPresenter>(world));
    if (auto* saved = dynamic_cast<FolderSavedGames*>(services.savedGames.get()))
        saved->SetPresenter(std::make_unique<UiSavedGamePresenter>(world));
}

} // namespace engine::ui
