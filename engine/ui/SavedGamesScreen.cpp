/*
 * Shows a list of saved games and lets the player open, create or delete one. ShowStore lists a
 * store and opens the chosen game through it; ShowSelection shows the entries it is given and
 * reports one choice to a handler. Both fill the list through SetEntries, which rebuilds the rows.
 * Store calls answer through callbacks that hold a Ref to the screen and do nothing once it is
 * gone. Answer and OnDestroy both empty onChosen_ before calling the handler, so it runs at most
 * once.
 */
#include "engine/ui/SavedGamesScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

ENGINE_REFLECT(SavedGameRow, Behaviour, r) {
    r.Field("nameText", &SavedGameRow::nameText);
    r.Field("deviceText", &SavedGameRow::deviceText);
    r.Field("dateText", &SavedGameRow::dateText);
    r.Field("selectButton", &SavedGameRow::selectButton);
    r.Field("deleteButton", &SavedGameRow::deleteButton);
}

ENGINE_REFLECT(SavedGamesScreen, Behaviour, r) {
    r.Field("titleText", &SavedGamesScreen::titleText);
    r.Field("statusText", &SavedGamesScreen::statusText);
    r.Field("listContent", &SavedGamesScreen::listContent);
    r.Field("rowTemplate", &SavedGamesScreen::rowTemplate);
    r.Field("newButton", &SavedGamesScreen::newButton);
    r.Field("closeButton", &SavedGamesScreen::closeButton);
    r.Field("title", &SavedGamesScreen::title);
    r.Field("maxEntries", &SavedGamesScreen::maxEntries);
    r.Field("newNamePrefix", &SavedGamesScreen::newNamePrefix);
    r.Field("emptyText", &SavedGamesScreen::emptyText);
}
ENGINE_ANIMATION_EVENT(SavedGamesScreen, CreateNew);
ENGINE_ANIMATION_EVENT(SavedGamesScreen, Close);
ENGINE_ANIMATION_EVENT(SavedGamesScreen, Refresh);

// Seconds are dropped: 90500 ms becomes 90.5 s and shows as 00:01 where local time is UTC.
std::string SavedGamesScreen::FormatDate(std::int64_t utcMilliseconds) {
    const DateTime local =
        DateTime::FromUnixSeconds(static_cast<double>(utcMilliseconds) / 1000.0).ToLocalTime();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.year(), local.month(),
                  local.day(), local.hour(), local.minute());
    return text;
}

std::string SavedGamesScreen::NewName(const std::string& prefix, const DateTime& localNow,
                                      const std::vector<SavedGameMetadata>& existing) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", localNow.year(),
                  localNow.month(), localNow.day(), localNow.hour(), localNow.minute(),
                  localNow.second());
    const std::string base = prefix.empty() ? std::string(stamp) : prefix + " " + stamp;
    const auto taken = [&](const std::string& name) {
        return std::any_of(existing.begin(), existing.end(),
                           [&](const SavedGameMetadata& e) { return e.name == name; });
    };
    // Counting starts at 2 because the plain name is the first. If base and "base (2)" are taken,
    // the result is "base (3)".
    std::string name = base;
    for (int n = 2; taken(name); ++n)
        name = base + " (" + std::to_string(n) + ")";
    return name;
}

void SavedGamesScreen::Awake() {
    if (Text* t = titleText.get())
        t->text = title;
}

void SavedGamesScreen::ShowStore(ISavedGames* store) {
    // Null selects the platform's store; if that is null too, Refresh says so in the status.
    store_ = store ? store : Platform::savedGames();
    selecting_ = false;
    allowCreate_ = allowDelete_ = true;
    if (Text* t = titleText.get())
        t->text = title;
    if (Button* b = newButton.get())
        b->interactable = true;
    Refresh();
}

void SavedGamesScreen::ShowSelection(const SavedGameSelection& selection,
                                     ISavedGamePresenter::ChosenHandler onChosen,
                                     ISavedGames* store) {
    // Unlike in ShowStore, a null store is kept as it is; Delete then returns without doing
    // anything.
    store_ = store;
    selecting_ = true;
    onChosen_ = std::move(onChosen);
    allowCreate_ = selection.allowCreate;
    allowDelete_ = selection.allowDelete;
    if (Text* t = titleText.get())
        t->text = selection.title.empty() ? title : selection.title;
    if (Button* b = newButton.get())
        b->interactable = allowCreate_;
    SetEntries(selection.entries);
}

void SavedGamesScreen::SetStatus(const std::string& text) {
    if (Text* t = statusText.get())
        t->text = text;
}

void SavedGamesScreen::Refresh() {
    if (!store_) {
        SetStatus("No saved-games service");
        return;
    }
    // Set before the call, so that a store answering at once has its result shown last.
    SetStatus("Loading…");
    store_->List([self = Ref<SavedGamesScreen>(this)](SavedGameStatus status,
                                                      std::vector<SavedGameMetadata> list) {
        if (!self)
            return;
        if (status != SavedGameStatus::Success) {
            self->SetStatus("Cannot list the saved games: " + std::string(EnumName(status)));
            return;
        }
        self->SetEntries(std::move(list));
    });
}

// Replaces the whole list. entries_ is kept along with the rows because Select and CreateNew look
// names up in it.
void SavedGamesScreen::SetEntries(std::vector<SavedGameMetadata> entries) {
    // A negative maxEntries means no limit; 0 empties the list and so shows emptyText.
    if (maxEntries >= 0 && entries.size() > static_cast<std::size_t>(maxEntries))
        entries.resize(static_cast<std::size_t>(maxEntries));
    entries_ = std::move(entries);
    for (const Ref<SavedGameRow>& row : rows_)
        if (SavedGameRow* r = row.get()) {
            // Hidden at once, so this frame's layout has no trace of it.
            r->gameObject().SetActive(false);
            world().Destroy(&r->gameObject());
        }
    rows_.clear();
    const GameObject* original = rowTemplate.get();
    RectTransform* content = listContent.get();
    if (original && content)
        for (const SavedGameMetadata& entry : entries_) {
            GameObject* copy = world().Instantiate(*original, &content->transform());
            SavedGameRow* row = copy ? copy->GetComponent<SavedGameRow>() : nullptr;
            if (!row)
                continue;
            if (Text* t = row->nameText.get())
                t->text = entry.name;
            if (Text* t = row->deviceText.get())
                t->text = entry.deviceName;
            if (Text* t = row->dateText.get())
                t->text = FormatDate(entry.modifiedMs);
            // The listeners hold their own copy of the name, since entries_ is replaced by the
            // next refresh, and a Ref instead of a bare pointer, in case the screen is gone when
            // one fires.
            const Ref<SavedGamesScreen> self(this);
            if (Button* b = row->selectButton.get())
                b->onClick.AddListener([self, name = entry.name] {
                    if (self)
                        self->Select(name);
                });
            if (Button* b = row->deleteButton.get()) {
                b->interactable = allowDelete_;
                b->onClick.AddListener([self, name = entry.name] {
                    if (self)
                        self->Delete(name);
                });
            }
            rows_.push_back(row);
        }
    SetStatus(entries_.empty() ? emptyText : std::string());
}

// Does nothing when the name is no longer listed. With duplicate names the first entry wins.
void SavedGamesScreen::Select(const std::string& name) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const SavedGameMetadata& e) { return e.name == name; });
    if (it == entries_.end())
        return;
    if (selecting_)
        Answer(*it);
    else
        OpenInStore(name, "Opened");
}

// Serves both picking and creating; verb only changes the status text. opened fires on success
// alone, and a conflict is reported but not resolved here.
void SavedGamesScreen::OpenInStore(const std::string& name, const std::string& verb) {
    if (!store_)
        return;
    store_->Open(name, [self = Ref<SavedGamesScreen>(this), name, verb](SavedGameOpenResult r) {
        if (!self)
            return;
        if (r.status == SavedGameStatus::Success) {
            self->SetStatus(verb + " '" + name + "'");
            self->opened.Invoke(r.game);
        } else if (r.status == SavedGameStatus::Conflict) {
            self->SetStatus("'" + name + "' has versions from two devices");
        } else {
            self->SetStatus("Cannot open '" + name + "': " + std::string(EnumName(r.status)));
        }
    });
}

void SavedGamesScreen::Delete(const std::string& name) {
    if (!allowDelete_ || !store_)
        return;
    store_->Delete(name, [self = Ref<SavedGamesScreen>(this), name](SavedGameStatus status) {
        if (!self)
            return;
        if (status != SavedGameStatus::Success) {
            self->SetStatus("Cannot delete '" + name + "': " + std::string(EnumName(status)));
            return;
        }
        // The list is fetched again instead of removing the row directly, so it shows what the
        // store holds after the deletion.
        self->Refresh();
    });
}

void SavedGamesScreen::CreateNew() {
    // CreateNew is also registered as an animation event, so disabling the button alone would not
    // hold it back.
    if (!allowCreate_)
        return;
    const std::string name = NewName(newNamePrefix, Platform::Now(), entries_);
    // In selection mode nothing is created here: the handler gets an entry with only the new name
    // filled in.
    if (selecting_) {
        SavedGameMetadata fresh;
        fresh.name = name;
        Answer(fresh);
        return;
    }
    OpenInStore(name, "Created");
    Refresh();
}

void SavedGamesScreen::Close() {
    // Closing a selection is an answer too: nullopt tells the handler that nothing was chosen.
    if (selecting_)
        Answer(std::nullopt);
    else
        world().Destroy(&gameObject());
}

void SavedGamesScreen::Answer(std::optional<SavedGameMetadata> chosen) {
    // The handler is taken out before Destroy, so that OnDestroy finds none and does not send a
    // second, empty answer. The explicit null is needed because moving alone does not promise an
    // empty handler.
    auto handler = std::move(onChosen_);
    onChosen_ = nullptr;
    world().Destroy(&gameObject());
    if (handler)
        handler(std::move(chosen));
}

// Covers a screen destroyed without an answer, so a waiting caller still hears nullopt. After
// Answer the handler is already null and nothing more is sent.
void SavedGamesScreen::OnDestroy() {
    auto handler = std::move(onChosen_);
    onChosen_ = nullptr;
    if (handler)
        handler(std::nullopt);
}

} // namespace engine::ui
