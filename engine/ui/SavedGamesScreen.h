#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/SavedGames.h"

namespace engine::ui {

class Button;
class RectTransform;
class Text;

// One entry of the saved-games screen: the name, the device that wrote it, when, and its
// select and delete buttons.
//
// JSON fields: "nameText", "deviceText", "dateText", "selectButton", "deleteButton".
class SavedGameRow final : public Behaviour {
    ENGINE_OBJECT(SavedGameRow)
public:
    Ref<Text> nameText;
    Ref<Text> deviceText;
    Ref<Text> dateText;
    Ref<Button> selectButton;
    Ref<Button> deleteButton;
};

// The saved-game selection screen. It lists the saved games of a store (name, device, local
// date of the last commit), newest first, one row (an instance of `rowTemplate`) each under
// `listContent`, and offers select, delete and new.
//
// Two uses. Browse (ShowStore): it drives the store itself; select opens the saved game and
// announces it through `opened`, new opens a new empty one under a fresh name. As the
// platform's selection screen (ShowSelection): it shows the entries it is given; select
// answers with that entry, new with a fresh name (the caller opens it), close with none, and
// delete goes to the store when there is one; the screen closes after answering. Closed or
// removed without an answer, it answers none.
//
// JSON fields: "titleText", "statusText", "listContent", "rowTemplate", "newButton",
// "closeButton", "title", "maxEntries", "newNamePrefix", "emptyText".
class SavedGamesScreen final : public Behaviour {
    ENGINE_OBJECT(SavedGamesScreen)
public:
    Ref<Text> titleText;
    Ref<Text> statusText;
    Ref<RectTransform> listContent;
    Ref<GameObject> rowTemplate;
    Ref<Button> newButton;
    Ref<Button> closeButton;
    std::string title = "Saved games";
    int maxEntries = 20;
    std::string newNamePrefix = "Save";
    std::string emptyText = "No saved games yet";

    // Browse the store's saved games (the current world's platform store when null).
    void ShowStore(ISavedGames* store = nullptr);
    void ShowSelection(const SavedGameSelection& selection,
                       ISavedGamePresenter::ChosenHandler onChosen, ISavedGames* store);

    // Browse: after a saved game was opened by select or new.
    Event<const SavedGame&> opened;

    const std::vector<SavedGameMetadata>& entries() const { return entries_; }
    const std::vector<Ref<SavedGameRow>>& rows() const { return rows_; }
    // Asks the store for the list again (browse, or a selection with a store).
    void Refresh();
    void Select(const std::string& name);
    void Delete(const std::string& name);
    // Bound to the new and close buttons.
    void CreateNew();
    void Close();

    // The local date and time of a commit: "2024-03-05 21:07".
    static std::string FormatDate(std::int64_t utcMilliseconds);
    // `prefix` and the local time to the second, with " (2)", " (3)" … until no entry has
    // that name.
    static std::string NewName(const std::string& prefix, const DateTime& localNow,
                               const std::vector<SavedGameMetadata>& existing);

private:
    void Awake() override;
    void OnDestroy() override;
    void SetEntries(std::vector<SavedGameMetadata> entries);
    void SetStatus(const std::string& text);
    void Answer(std::optional<SavedGameMetadata> chosen);
    void OpenInStore(const std::string& name, const std::string& verb);

    ISavedGames* store_ = nullptr;
    bool selecting_ = false;
    bool allowCreate_ = true;
    bool allowDelete_ = true;
    ISavedGamePresenter::ChosenHandler onChosen_;
    std::vector<SavedGameMetadata> entries_;
    std::vector<Ref<SavedGameRow>> rows_;
};

} // namespace engine::ui
