/*
 * Runs the cycle of downloading, merging and uploading as a chain of asynchronous callbacks driven
 * by Update. Each saved game that can be read is merged into the manager's deferred record; the
 * last answer marks that record as ready, and a later Update merges it into the save record and
 * uploads the result. Flags keep a second download pass or upload from starting while one is under
 * way, so paths that end early have to clear them. Callbacks hold a weak reference to alive_ and
 * stop if this object has gone.
 */
#include "game/persistence/GameDataSync.h"

#include <exception>
#include <utility>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(GameDataSync, engine::Behaviour, r) {
    // At 0 a pass falls due on every frame; the running flags then limit how often one starts.
    r.Field("gameDataSyncInterval", &GameDataSync::gameDataSyncInterval,
            engine::AtLeast(0.0f).Warn());
}

namespace {

using engine::Log;
using engine::SavedGameStatus;

// A platform without a game service counts as not signed in.
bool SignedIn() {
    const engine::IGameService* service = engine::Platform::gameService();
    return service && service->isSignedIn();
}

} // namespace

// ---- Stored text in the cloud ------------------------------------------------------------------

std::string GameDataSync::ToCloudBytes(std::string_view text) {
    std::string bytes(text);
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) > 0x7f)
            c = '?';
    return bytes;
}

std::string GameDataSync::FromCloudBytes(std::string_view bytes) {
    // The rule gives the same text when applied twice, so what ToCloudBytes produced comes back
    // unchanged.
    return ToCloudBytes(bytes);
}

std::unique_ptr<GameDataModel> GameDataSync::ReadCloudRecord(std::string_view text,
                                                             std::string* error) {
    auto record = std::make_unique<GameDataModel>();
    // Switched off before any text is read, so the throw-away record never holds cloud data with
    // saving enabled.
    record->CanSave(false);
    // A parse failure becomes a null result here, which lets callers skip one unreadable saved
    // game and go on with the rest.
    try {
        record->FillFromStoredText(text);
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return nullptr;
    }
    return record;
}

// Null entries are passed over and the first match wins. The manager keeps ownership of the
// result; a null result makes Merge skip that key.
const PrincipleBuff* GameDataSync::FindUpgrade(const GameManager& manager, std::string_view key) {
    for (const auto& upgrade : manager.principleBuffs)
        if (upgrade && upgrade->name() == key)
            return upgrade.get();
    return nullptr;
}

// ---- Schedule ----------------------------------------------------------------------------------

double GameDataSync::Now() const {
    // Unscaled: a paused menu (time scale 0) still synchronises.
    return world().time().unscaledTime;
}

void GameDataSync::Init() {
    Log::Info("GKInit");
}

void GameDataSync::Start() {
    // Due immediately, so the first Update attempts a pass instead of waiting a whole interval.
    nextGameDataSyncTime_ = Now();
}

void GameDataSync::Update() {
    GameManager* manager = GameManager::Instance;
    // Checked ahead of the timer, so a finished download is merged on the next frame and not at
    // the next interval. Unlike the start of a pass, this does not depend on isInLevel.
    if (manager && manager->deferedGameDataValidToMerge)
        MergeDeferedToGameData();
    if (Now() < nextGameDataSyncTime_)
        return;
    // Moved on before the level check. With an interval of 60, a pass due at 120 while in a level
    // is dropped and the next one falls due at 180.
    nextGameDataSyncTime_ = Now() + gameDataSyncInterval;
    // A pass falling due inside a level is skipped, not postponed.
    if (manager && !manager->isInLevel)
        SyncGameData();
}

void GameDataSync::SyncGameDataNextFrame() {
    // Only moves the due time; Update still skips the pass if the player is in a level by then.
    nextGameDataSyncTime_ = Now();
}

void GameDataSync::MergeDeferedGameDataNextFrame() {
    nextMergeDeferedToGameDataTime_ = Now();
}

// ---- Download ----------------------------------------------------------------------------------

void GameDataSync::SyncGameData() {
    // Stays set from the listing until the last download has answered, while fetching_ covers the
    // listing alone.
    if (isRunningSync_) {
        Log::Info("[cloud] game sync already running");
        return;
    }
    if (fetching_) {
        Log::Info("[cloud] already fetching");
        return;
    }
    engine::ISavedGames* store = engine::Platform::savedGames();
    // Returns before any flag is raised, so the next interval simply tries again.
    if (!SignedIn() || !store) {
        Log::Info("[cloud] not authenticated");
        return;
    }
    // Raised before the call, so that a callback that ran inside List would find the flags set and
    // could clear them. Raised afterwards, they would stay set and block later passes.
    isRunningSync_ = true;
    fetching_ = true;
    Log::Info("[cloud] sync game data");
    store->List([this, alive = std::weak_ptr(alive_)](SavedGameStatus status,
                                                      std::vector<engine::SavedGameMetadata> list) {
        // Must come before any member is used: alive_ goes away with this object, and the captured
        // this would then dangle.
        if (!alive.lock())
            return;
        fetching_ = false;
        Log::Info("[cloud][gknative]fetch complete found {0} savedgames", list.size());
        if (status != SavedGameStatus::Success) {
            Log::Warning("[cloud] listing saved games failed: {0}", status);
            isRunningSync_ = false;
            return;
        }
        OnSavedGameFetched(std::move(list));
    });
    nextMergeDeferedToGameDataTime_ = Now() + 10;
}

void GameDataSync::OnSavedGameFetched(std::vector<engine::SavedGameMetadata> savedGames) {
    if (savedGames.empty()) {
        // No download will answer for an empty list, so the flag is cleared here and not in
        // DownloadAnswered.
        isRunningSync_ = false;
        Log::Info("[cloud] no saved game found, upload now");
        UploadGameData();
        return;
    }
    Log::Info("[cloud] fetch saved games count: {0}", savedGames.size());
    // The full count is set before the first request, because Download can answer at once.
    // Counting up inside the loop could end the pass after the first game.
    pendingLoads_ = static_cast<int>(savedGames.size());
    for (const auto& game : savedGames)
        Download(game);
}

// Each path through here and its callbacks ends in exactly one DownloadAnswered, unless this
// object is gone. A missing call would leave the pass open for good, and an extra one would end it
// early.
void GameDataSync::Download(const engine::SavedGameMetadata& game) {
    Log::Info("[cloud] DownloadModifiedGame");
    Log::Info("[cloud] saved game {0} from {1}", game.name, game.deviceName);
    engine::ISavedGames* store = engine::Platform::savedGames();
    if (!store) {
        DownloadAnswered();
        return;
    }
    // Copied for the callbacks, since the metadata belongs to a list that may be gone when they
    // run.
    const std::string name = game.name;
    store->Open(name, [this, name, alive = std::weak_ptr(alive_)](engine::SavedGameOpenResult r) {
        if (!alive.lock())
            return;
        // Asked for again instead of captured, as the service may no longer be there when the
        // answer arrives.
        engine::ISavedGames* store = engine::Platform::savedGames();
        if (r.status == SavedGameStatus::Conflict && r.conflict) {
            // Every competing version counts; the next upload of ours resolves them.
            for (const auto& version : r.conflict->versions)
                OnSavedGameLoaded(version.data);
            DownloadAnswered();
            return;
        }
        if (r.status != SavedGameStatus::Success || !store) {
            Log::Warning("[cloud] opening saved game {0} failed: {1}", name, r.status);
            DownloadAnswered();
            return;
        }
        store->Read(r.game, [this, name, alive](SavedGameStatus status, std::string data) {
            if (!alive.lock())
                return;
            Log::Info("[cloud] loadCompleteCalled");
            if (status == SavedGameStatus::Success)
                OnSavedGameLoaded(data);
            else
                Log::Warning("[cloud] reading saved game {0} failed: {1}", name, status);
            // Also reached after a failed read, so one bad game does not hold up the others.
            DownloadAnswered();
        });
    });
}

void GameDataSync::DownloadAnswered() {
    // With three downloads the count goes 3, 2, 1, 0, and only the third answer gets past this
    // line.
    if (--pendingLoads_ > 0)
        return;
    pendingLoads_ = 0;
    isRunningSync_ = false;
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    // The deferred record exists only once a saved game has been read, so its presence shows there
    // is something to merge. The merge itself is left to Update.
    if (manager->deferedGameData) {
        manager->deferedGameDataValidToMerge = true;
        return;
    }
    // Nothing read: the local record goes up, so one unreadable saved game cannot stop every
    // later synchronisation.
    UploadGameData();
}

void GameDataSync::OnSavedGameLoaded(const std::string& data) {
    // An empty saved game adds nothing, but the caller still counts it as answered.
    if (data.empty())
        return;
    Log::Info("[cloud] saved game loaded , size : {0}", data.size());
    const std::string text = FromCloudBytes(data);
    std::string error;
    const std::unique_ptr<GameDataModel> record = ReadCloudRecord(text, &error);
    if (!record) {
        Log::Warning("parse downlaod game failed: {0}", error);
        return;
    }
    Log::Info("[cloud] saved game loaded , content : {0}", text);
    MergeLoadedSavedGamesToDefered(*record);
}

void GameDataSync::MergeLoadedSavedGamesToDefered(const GameDataModel& data) {
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    // Created by the first readable saved game and not at the start of the pass, because
    // DownloadAnswered takes a missing record to mean that nothing was read.
    if (!manager->deferedGameData) {
        manager->deferedGameData = std::make_unique<GameDataModel>();
        manager->deferedGameData->CanSave(false);
    }
    // The same merge rules apply between cloud records: an upgrade at level 2 in one and 4 in
    // another arrives as 4, and consumables are left out.
    manager->deferedGameData->Merge(
        &data, [manager](std::string_view key) { return FindUpgrade(*manager, key); });
    // Serialised for the log line only.
    const auto text = manager->deferedGameData->SerializeForCloudStorage();
    Log::Info("[cloud] MergeData completed: {0}", text.value_or(""));
}

void GameDataSync::MergeDeferedToGameData() {
    GameManager* manager = GameManager::Instance;
    if (!manager || !manager->gameData || !manager->deferedGameData)
        return;
    Log::Info("[cloud]  merge Defered to GameData");
    manager->gameData->Merge(manager->deferedGameData.get(), [manager](std::string_view key) {
        return FindUpgrade(*manager, key);
    });
    // Dropped together with the flag, so the next pass starts from an empty record and Update does
    // not merge this one again.
    manager->deferedGameData.reset();
    manager->deferedGameDataValidToMerge = false;
    ++mergeCount_;
    // Uploaded after the merge, so the cloud receives the local and downloaded progress combined.
    UploadGameData();
}

// ---- Upload ------------------------------------------------------------------------------------

void GameDataSync::UploadGameData() {
    Log::Info("[cloud] save game to cloud");
    GameManager* manager = GameManager::Instance;
    engine::ISavedGames* store = engine::Platform::savedGames();
    if (!manager || !manager->gameData || !store) {
        OnUploadCompleted(std::nullopt);
        return;
    }
    // The text is a snapshot: changes made to the record while the upload is under way wait for a
    // later one.
    const std::optional<std::string> text = manager->gameData->SerializeForCloudStorage();
    if (!text) {
        Log::Error("[cloud] the save record gives no text; nothing is uploaded");
        return;
    }
    // A second request is dropped, not queued, and reported as failed. Its data is still in the
    // local record for a later upload.
    if (uploading_) {
        Log::Info("is running save game, cancel save");
        OnUploadCompleted(std::nullopt);
        return;
    }
    Log::Info("[cloud] save to cloud as {0}", *text);
    uploading_ = true;
    // The callback is mutable because it moves the captured bytes on into Commit.
    store->Open(std::string(gameSaveName),
                [this, bytes = ToCloudBytes(*text),
                 alive = std::weak_ptr(alive_)](engine::SavedGameOpenResult r) mutable {
                    if (!alive.lock())
                        return;
                    // On success or conflict uploading_ stays set, and Commit or
                    // UploadOverConflict clears it when they finish. Only the failure branch ends
                    // the upload here.
                    if (r.status == SavedGameStatus::Success)
                        Commit(r.game, std::move(bytes));
                    else if (r.status == SavedGameStatus::Conflict && r.conflict)
                        UploadOverConflict(*r.conflict);
                    else {
                        Log::Warning("[cloud] opening {0} failed: {1}", gameSaveName, r.status);
                        uploading_ = false;
                        OnUploadCompleted(std::nullopt);
                    }
                });
}

// Entered with uploading_ set. Both the early return and the callback clear it before reporting
// the result.
void GameDataSync::Commit(const engine::SavedGame& game, std::string bytes) {
    Log::Info("SaveName: {0}", game.metadata.name);
    engine::ISavedGames* store = engine::Platform::savedGames();
    if (!store) {
        uploading_ = false;
        OnUploadCompleted(std::nullopt);
        return;
    }
    store->Commit(
        game, std::move(bytes), {},
        [this, alive = std::weak_ptr(alive_)](SavedGameStatus status, engine::SavedGame committed) {
            if (!alive.lock())
                return;
            uploading_ = false;
            if (status == SavedGameStatus::Success)
                OnUploadCompleted(committed);
            else
                OnUploadCompleted(std::nullopt);
        });
}

// Merges every readable version into the local record first and serialises afterwards, so the text
// that replaces the saved game holds the progress of them all. An empty version list is refused
// because the first version is picked below.
void GameDataSync::UploadOverConflict(const engine::SavedGameConflict& conflict) {
    GameManager* manager = GameManager::Instance;
    engine::ISavedGames* store = engine::Platform::savedGames();
    if (!manager || !manager->gameData || !store || conflict.versions.empty()) {
        uploading_ = false;
        OnUploadCompleted(std::nullopt);
        return;
    }
    Log::Info("[cloud] {0} was written by {1} devices at once; merging them all", conflict.name,
              conflict.versions.size());
    for (const auto& version : conflict.versions)
        if (const auto record = ReadCloudRecord(FromCloudBytes(version.data)))
            manager->gameData->Merge(record.get(), [manager](std::string_view key) {
                return FindUpgrade(*manager, key);
            });
    const std::optional<std::string> text = manager->gameData->SerializeForCloudStorage();
    if (!text) {
        uploading_ = false;
        OnUploadCompleted(std::nullopt);
        return;
    }
    // Which version is kept makes no difference to the final content, as Commit then overwrites it
    // with the merged bytes.
    store->ResolveConflict(conflict, 0,
                           [this, bytes = ToCloudBytes(*text),
                            alive = std::weak_ptr(alive_)](engine::SavedGameOpenResult r) mutable {
                               if (!alive.lock())
                                   return;
                               if (r.status == SavedGameStatus::Success) {
                                   Commit(r.game, std::move(bytes));
                                   return;
                               }
                               // The merged progress is not lost on failure: it already sits in
                               // the local record and goes up with a later upload.
                               uploading_ = false;
                               OnUploadCompleted(std::nullopt);
                           });
}

// Only logs the outcome. Callers clear uploading_ themselves, and nothing is retried from here.
void GameDataSync::OnUploadCompleted(const std::optional<engine::SavedGame>& savedGame) {
    if (!savedGame)
        Log::Warning("[cloud] save game failed");
    else
        Log::Info("[cloud] game saved as : {0}", savedGame->metadata.name);
}

} // namespace Vexa
