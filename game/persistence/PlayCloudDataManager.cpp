/*
 * Carries the save text to and from the platform's saved games through chains of callbacks. A save
 * goes from SaveToCloud to OnSaveOpened, which commits the text held in loadedData_. A load goes
 * from ShowSelectedUI or LoadFromCloud through OnLoadOpened, which settles conflicts, to OnRead
 * and ProcessCloudData, which replaces the local progress only after the text has parsed as a save
 * record. Both directions share loadedData_ and isProcessing_, and EndOperation clears that flag
 * when a chain finishes or fails.
 */
#include "game/persistence/PlayCloudDataManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/GameDataSync.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(PlayCloudDataManager, engine::Behaviour, r) {
    r.Field("uploadFailed", &PlayCloudDataManager::uploadFailed)
        .Field("downloadFailed", &PlayCloudDataManager::downloadFailed);
}

namespace {

using engine::Log;
using engine::SavedGameStatus;

constexpr int kMaxListed = 5;

} // namespace

// Registration is left to Awake; this only creates a holder object when instance_ is empty. The
// holder is marked to survive level loads. Callers must expect null when there is no current
// world.
PlayCloudDataManager* PlayCloudDataManager::Instance() {
    if (instance_)
        return instance_;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world)
        return nullptr;
    engine::GameObject* holder = world->CreateGameObject("PlayCloudDataManager");
    world->DontDestroyOnLoad(holder);
    return holder->AddComponent<PlayCloudDataManager>();
}

void PlayCloudDataManager::Awake() {
    // The first component to wake stays registered; a later duplicate leaves it in place.
    if (!instance_)
        instance_ = this;
}

void PlayCloudDataManager::OnDestroy() {
    // A duplicate being destroyed must not unregister the component still in use.
    if (instance_ == this)
        instance_ = nullptr;
}

bool PlayCloudDataManager::isAuthenticated() const {
    const engine::IGameService* service = engine::Platform::gameService();
    return service && service->isSignedIn();
}

void PlayCloudDataManager::Login(SignedInHandler done) {
    engine::IGameService* service = engine::Platform::gameService();
    // A missing service reports false through the handler, just like a refused sign-in, so the
    // caller has one failure path.
    if (!service) {
        Log::Warning("Fail Login");
        if (done)
            done(false);
        return;
    }
    service->SignIn([done = std::move(done)](bool ok) {
        if (!ok)
            Log::Warning("Fail Login");
        if (done)
            done(ok);
    });
}

void PlayCloudDataManager::SetLoadingWindow(engine::GameObject* window) {
    loadingModelWindow_ = window;
}

void PlayCloudDataManager::ShowLoading(bool shown) {
    if (engine::GameObject* window = loadingModelWindow_.get())
        window->SetActive(shown);
}

void PlayCloudDataManager::ShowTip(const std::string& text) {
    // Stored and logged before the window manager is looked up, so lastTip() has the text even
    // when no window can show it.
    lastTip_ = text;
    Log::Info("[tip] {0}", text);
    if (GameManager* manager = GameManager::Instance; manager && manager->windowManager)
        manager->windowManager->ShowTip(text);
}

void PlayCloudDataManager::CloseWindow() {
    if (GameManager* manager = GameManager::Instance; manager && manager->windowManager)
        manager->windowManager->CloseWindow(kWindowName);
}

void PlayCloudDataManager::EndOperation() {
    isProcessing_ = false;
    ShowLoading(false);
}

std::string PlayCloudDataManager::TimeStampOf(std::int64_t utcMilliseconds) {
    return std::to_string(utcMilliseconds);
}

std::string PlayCloudDataManager::GetTimeStamp() {
    return TimeStampOf(engine::UtcNowMilliseconds());
}

// ---- Save --------------------------------------------------------------------------------------

void PlayCloudDataManager::SaveToCloud(const std::string& dataToSave) {
    // Runs before the sign-in check, so the settings are written even when the cloud save goes no
    // further.
    if (GameManager::Instance)
        GameManager::Instance->SaveConfig();
    engine::ISavedGames* store = engine::Platform::savedGames();
    if (!isAuthenticated() || !store) {
        // The save is not resumed after the sign-in; the caller has to ask for it again.
        Login();
        ShowLoading(false);
        return;
    }
    isProcessing_ = true;
    // Held in the member because OnSaveOpened commits from there once the saved game is open.
    loadedData_ = dataToSave;
    // The time stamp gives each save its own name: at 1700000000000 ms it is
    // "game_save_data1700000000000".
    const std::string name = m_saveFileName + GetTimeStamp();
    // The service may answer after this component is gone. The component holds the only strong
    // reference to alive_, so a failed lock means `this` must not be touched. The other saved-game
    // callbacks follow the same rule.
    store->Open(name, [this, alive = std::weak_ptr(alive_)](engine::SavedGameOpenResult result) {
        if (alive.lock())
            OnSaveOpened(std::move(result));
    });
}

void PlayCloudDataManager::OnSaveOpened(engine::SavedGameOpenResult result) {
    engine::ISavedGames* store = engine::Platform::savedGames();
    if (result.status != SavedGameStatus::Success || !store) {
        Log::Warning("Error opening Saved Game {0}", result.status);
        ShowTip(uploadFailed);
        EndOperation();
        return;
    }
    store->Commit(result.game, GameDataSync::ToCloudBytes(loadedData_), {},
                  [this, alive = std::weak_ptr(alive_)](SavedGameStatus status, engine::SavedGame) {
                      if (!alive.lock())
                          return;
                      if (status == SavedGameStatus::Success) {
                          if (GameManager::Instance)
                              ShowTip(GameManager::Instance->uploadFinished);
                      } else {
                          Log::Warning("Error Saving{0}", status);
                          ShowTip(uploadFailed);
                      }
                      // Reached after a successful and a failed commit alike, so the window closes
                      // in both cases; a failed open returns earlier and leaves it open.
                      EndOperation();
                      CloseWindow();
                  });
}

// ---- Load --------------------------------------------------------------------------------------

void PlayCloudDataManager::ShowSelectedUI() {
    engine::ISavedGames* store = engine::Platform::savedGames();
    if (!isAuthenticated() || !store) {
        Log::Error("[cloud] choosing a saved game needs a signed-in player");
        ShowLoading(false);
        return;
    }
    store->ShowSelectUI(
        "Select saved game", kMaxListed, false, true,
        [this, alive = std::weak_ptr(alive_)](SavedGameStatus status,
                                              std::optional<engine::SavedGameMetadata> chosen) {
            if (!alive.lock())
                return;
            // Cancelling counts as a normal outcome: the loading window is hidden and no failure
            // tip appears. isProcessing_ needs no reset, as it is set only in LoadFromCloud, after
            // the choice.
            if (status != SavedGameStatus::Success || !chosen) {
                Log::Info("OnSavedGameSelected handle cancel or error");
                ShowLoading(false);
                return;
            }
            Log::Info("[cloud] chosen saved game {0} ({1}), modified {2}", chosen->name,
                      chosen->description, chosen->modifiedMs);
            LoadFromCloud([](const std::string& text) { Log::Info("[cloud] loaded {0}", text); },
                          chosen->name);
        });
}

void PlayCloudDataManager::LoadFromCloud(AfterLoad after, const std::string& name) {
    engine::ISavedGames* store = engine::Platform::savedGames();
    if (!isAuthenticated() || !store) {
        ShowLoading(false);
        Login();
        return;
    }
    // A load requested while another operation runs is dropped, and its `after` is not called.
    if (isProcessing_)
        return;
    isProcessing_ = true;
    afterLoad_ = std::move(after);
    Log::Info("Loading game progress from the cloud.");
    // An empty name opens the bare "game_save_data", not one of the time-stamped names that
    // SaveToCloud creates.
    store->Open(name.empty() ? std::string(m_saveFileName) : name,
                [this, alive = std::weak_ptr(alive_)](engine::SavedGameOpenResult result) {
                    if (alive.lock())
                        OnLoadOpened(std::move(result));
                });
}

// The result of a resolved conflict comes back through this same method, so a further conflict
// gets another round and a failure ends in the common error path.
void PlayCloudDataManager::OnLoadOpened(engine::SavedGameOpenResult result) {
    engine::ISavedGames* store = engine::Platform::savedGames();
    if (result.status == SavedGameStatus::Conflict && result.conflict && store) {
        // The version played longest wins, as the platform's own service decides.
        const auto& versions = result.conflict->versions;
        // The strict comparison keeps the earlier version on a tie: play times of 100, 300 and 300
        // choose index 1.
        std::size_t chosen = 0;
        for (std::size_t i = 1; i < versions.size(); ++i)
            if (versions[i].game.metadata.playedTimeMs >
                versions[chosen].game.metadata.playedTimeMs)
                chosen = i;
        store->ResolveConflict(
            *result.conflict, chosen,
            [this, alive = std::weak_ptr(alive_)](engine::SavedGameOpenResult r) {
                if (alive.lock())
                    OnLoadOpened(std::move(r));
            });
        return;
    }
    if (result.status != SavedGameStatus::Success || !store) {
        Log::Warning("Error opening Saved Game{0}", result.status);
        ShowTip(downloadFailed);
        EndOperation();
        return;
    }
    store->Read(result.game,
                [this, alive = std::weak_ptr(alive_)](SavedGameStatus status, std::string data) {
                    if (alive.lock())
                        OnRead(status, std::move(data));
                });
}

void PlayCloudDataManager::OnRead(SavedGameStatus status, std::string data) {
    if (status != SavedGameStatus::Success) {
        Log::Warning("Error Loading {0}", status);
        ShowTip(downloadFailed);
    } else if (ProcessCloudData(data)) {
        if (GameManager::Instance)
            ShowTip(GameManager::Instance->downloadFinished);
        CloseWindow();
    } else {
        ShowTip(downloadFailed);
    }
    // Comes before the callback, so isProcessing_ is already clear and the callback may start
    // another load.
    EndOperation();
    // The member is emptied before the call, so a handler stored by a nested load is not
    // overwritten. The callback runs after failures too: a failed or empty read passes whatever
    // loadedData_ held before, a rejected record passes the rejected text.
    if (AfterLoad after = std::exchange(afterLoad_, {}))
        after(loadedData_);
}

// Works in order of risk: decode, check, write, reload. Each failure returns before the next step,
// so text that does not read as a record never reaches the local file.
bool PlayCloudDataManager::ProcessCloudData(const std::string& data) {
    if (data.empty()) {
        Log::Warning("No Data saved to the cloud");
        return false;
    }
    loadedData_ = GameDataSync::FromCloudBytes(data);
    std::string error;
    if (!GameDataSync::ReadCloudRecord(loadedData_, &error)) {
        Log::Error("[cloud] the chosen saved game is not a save record ({0}); nothing replaced",
                   error);
        return false;
    }
    Log::Info("[cloud] saved game loaded , content : {0}", loadedData_);
    GameManager* manager = GameManager::Instance;
    // Evaluated left to right, so Save is attempted only when both the manager and its data model
    // exist.
    if (!manager || !manager->gameData ||
        !manager->gameData->Save(GameManager::DataFilePath(), loadedData_)) {
        Log::Error("[cloud] writing the loaded saved game to {0} failed; the local progress stays",
                   GameManager::DataFilePath().string());
        return false;
    }
    // The records in memory still hold the old progress until this call, which must therefore
    // follow the successful write.
    manager->ReloadData();
    return true;
}

} // namespace Vexa
