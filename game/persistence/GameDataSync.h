#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/platform/SavedGames.h"

namespace Vexa {

class GameDataModel;
class GameManager;

// Background synchronisation of the save record with the cloud's saved games. While the player
// is signed in and not in a level, once every `gameDataSyncInterval` seconds: list the saved
// games, download each, merge them into the game manager's deferred record, merge that into the
// save record (which saves "Game.dat") and upload the result as "DefaultSave". When the cloud
// holds nothing, the record is uploaded at once. Lives on the game manager's object; the game
// manager calls Init at its first frame.
//
// The deferred record is merged only once every download of the pass has answered, and the
// upload replaces "DefaultSave" in one commit (a saved game two devices wrote at once is first
// merged as a whole, then resolved and replaced).
//
// JSON fields: "gameDataSyncInterval".
class GameDataSync : public engine::Behaviour {
    ENGINE_OBJECT(GameDataSync)
public:
    static constexpr std::string_view gameSaveName = "DefaultSave";

    float gameDataSyncInterval = 60;

    void Init();
    void SyncGameData();
    // The next frame runs a synchronisation (after a sign-in).
    void SyncGameDataNextFrame();
    void MergeDeferedGameDataNextFrame();
    void UploadGameData();
    void MergeDeferedToGameData();
    void MergeLoadedSavedGamesToDefered(const GameDataModel& data);

    void OnSavedGameFetched(std::vector<engine::SavedGameMetadata> savedGames);
    // The bytes of one downloaded saved game; empty: nothing.
    void OnSavedGameLoaded(const std::string& data);
    void OnUploadCompleted(const std::optional<engine::SavedGame>& savedGame);

    bool isRunningSync() const { return isRunningSync_; }
    bool isUploading() const { return uploading_; }
    double nextGameDataSyncTime() const { return nextGameDataSyncTime_; }
    // Cloud records merged into the save record in this run.
    int mergeCount() const { return mergeCount_; }

    // The stored text as the cloud keeps it: one byte a character, anything outside ASCII as
    // '?'; and back (the same rule on the way in).
    static std::string ToCloudBytes(std::string_view text);
    static std::string FromCloudBytes(std::string_view bytes);
    // A throw-away record read from a saved game's text, never live and never saving; null (and
    // `error`) when the text does not read as a save record.
    static std::unique_ptr<GameDataModel> ReadCloudRecord(std::string_view text,
                                                          std::string* error = nullptr);
    // The merge rules' look-up of the game manager's upgrade definitions by asset name.
    static const class PrincipleBuff* FindUpgrade(const GameManager& manager, std::string_view key);

private:
    void Start() override;
    void Update() override;
    double Now() const;
    // Counts one requested download as answered; the pass is complete after the last one.
    void DownloadAnswered();
    void Download(const engine::SavedGameMetadata& game);
    void Commit(const engine::SavedGame& game, std::string bytes);
    // A saved game two devices wrote at once: merge every version, then keep one and replace it.
    void UploadOverConflict(const engine::SavedGameConflict& conflict);

    double nextGameDataSyncTime_ = 0;
    bool isRunningSync_ = false;
    double nextMergeDeferedToGameDataTime_ = 0;
    bool fetching_ = false;
    bool uploading_ = false;
    int pendingLoads_ = 0;
    int mergeCount_ = 0;
    // Completions that arrive after removal do nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Vexa
