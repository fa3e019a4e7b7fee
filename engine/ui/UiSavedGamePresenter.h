#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/SavedGames.h"

namespace engine {
class World;
}

namespace engine::ui {

class SavedGamesScreen;

// The platform's saved-game selection screen as UI: an instance of `screenTemplate` (by
// default ui/saved_games, whose root carries a SavedGamesScreen) answering the selection.
// Deletes go to the current world's saved-games store. A new selection closes the one still
// open (answering none). Without the template it answers none at once and logs the error.
class UiSavedGamePresenter final : public ISavedGamePresenter {
public:
    explicit UiSavedGamePresenter(World& world, std::string screenTemplate = "ui/saved_games");
    ~UiSavedGamePresenter() override;

    void ShowSelection(const SavedGameSelection& selection, ChosenHandler onChosen) override;
    SavedGamesScreen* screen() const;

private:
    World& world_;
    std::string template_;
    Ref<SavedGamesScreen> screen_;
};

// Puts the UI panels in place of the headless ones on the platform services of `world`: the
// advert panel on the desktop adverts and the selection screen on the folder saved games.
// For runs with a window; call it after the platform system exists. Services of other kinds
// are left alone.
void InstallDesktopPresenters(World& world);

} // namespace engine::ui
