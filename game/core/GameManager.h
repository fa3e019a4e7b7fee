#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/core/GameItemDatabase.h"
#include "game/core/LevelResult.h"
#include "game/core/UIDataModel.h"
#include "game/persistence/DailyMissionContext.h"
#include "game/persistence/GameConfig.h"

namespace Vexa {

class Assembly;
class AudioController;
class BuffObj;
class CameraConfig;
class CoinBank;
class FighterDescription;
class FighterPropertyDef;
class GameDataSync;
class GameDataModel;
class InGameCoinUI;
class LevelDesc;
class MissionDef;
class Player;
class PlayerItemsDB;
class Prices;
class PrincipleBuff;
class ScreenShot;
class WindowManager;
class ObjectPoolManager;

// The game manager: made once by the first scene, survives every scene change, and carries
// the game from boot to the menus, into a level, through its end and rewards, and back. It
// owns the save record and the settings and holds the state of the level being played.
// Everything else reaches it through `Instance`.
//
// Its members are defined by topic: GameManager.cpp (fields, creation and removal),
// GameManagerSettings.cpp (files and settings), GameManagerFlow.cpp (menus, level loading and
// start, resurrection, restarts, combo announcements), GameManagerRewards.cpp (pickups, the
// level's end and rewards, task queries), GameManagerSocial.cpp (the game service),
// GameManagerItems.cpp (fighter and item look-ups), GameManagerLua.cpp (Lua globals),
// GameManagerMissions.cpp (daily missions).
class GameManager : public engine::Behaviour {
    ENGINE_OBJECT(GameManager)
public:
    enum class CameraType { UI = 0, Level = 1 };

    // The four tasks of each level difficulty, in the order a level's end records them.
    static constexpr std::string_view kAllEnemy = "ALL_ENEMY";
    static constexpr std::string_view kUntouched = "UNTOUCHED";
    static constexpr std::string_view kAllWingman = "ALL_WINGMAN";
    static constexpr std::string_view kAllBossCore = "ALL_BOSSCORE";

    static inline GameManager* Instance = nullptr;

    GameManager();
    ~GameManager() override;

    // ---- Fields, in declared order (see the data for their values) --------------------------
    engine::Ref<engine::GameObject> loadoutDebuggerPrefab;
    bool debugLoadout = false;
    // Gold price of one resurrection on the continue page.
    std::uint32_t resurrectionGold = 200;
    std::uint32_t freeCoinsBase = 150;
    // Resurrections allowed per level.
    int maxResurrectionCount = 1;
    // The level being played, or the last one played.
    engine::Ref<LevelDesc> currentLevelDesc;
    engine::Ref<engine::GameObject> bouncingCollider;
    engine::Ref<CameraConfig> cameraConfig;
    UIDataModel uiData;
    // From level start until the level finishes.
    bool isGaming = false;
    // Some level has finished in this run.
    bool playedOneLevel = false;
    // Levels finished in this run, and those of them won.
    int levelsPlayed = 0;
    int levelsWon = 0;
    std::unique_ptr<GameDataModel> gameData;
    // Cloud data waiting to be merged.
    std::unique_ptr<GameDataModel> deferedGameData;
    bool deferedGameDataValidToMerge = false;
    // The cloud synchronisation on this object; initialised at the first frame.
    engine::Ref<GameDataSync> gameDataSync;
    std::optional<GameConfig> gameConfig;
    engine::Ref<engine::GameObject> savedGameConflictResolvingWindowPrefab;
    int freeCoinsTimeSpanInMiniutes = 30;
    int superCardCollectTimeSpanInMiniutes = 0;
    // Buff of the magnet super card.
    engine::Ref<BuffObj> superCardMagnetBuff;
    engine::Ref<engine::GameObject> superCardEffectPrefab;
    int superCardPowerupBoostStacks = 0;
    engine::Ref<BuffObj> superCardPowerupBoostBuff;
    // While set, killed enemies drop `bloodPackPrefab`; reset at level start.
    bool spawnBloodPackAfterEnemyDead = false;
    engine::Ref<engine::GameObject> levelRestarterPrefab;
    engine::Ref<engine::GameObject> bloodPackPrefab;
    std::vector<float> healBuffUpgradeBoost;
    std::vector<float> crazyGunTimeSpans;
    // The level loader has placed every section of the current level.
    bool IsCollectEnemiesDone = false;
    bool IsFromTestDrive = false;
    bool IsInTutorial = false;
    std::string uploadFinished;
    std::string downloadFinished;
    // 0-based.
    int currentLevelDifficulty = 0;
    // Every level description (the game's logic does not read it; the program finds levels
    // by id in it).
    std::vector<engine::Ref<LevelDesc>> levels;
    bool equipUI = false;
    engine::Ref<AudioController> audioController;
    engine::Ref<WindowManager> windowManager;
    engine::Ref<ObjectPoolManager> poolManager;
    engine::Ref<engine::GameObject> UICameraPrefab;
    engine::Ref<engine::GameObject> gameCameraPrefab;
    // The live camera made from one of the two templates.
    engine::Ref<engine::GameObject> currentCamera;
    engine::Ref<PlayerItemsDB> playerItems;
    std::vector<engine::Ref<FighterDescription>> fighters;
    std::string inLevelUIName;
    // Not read.
    engine::Ref<Assembly> defaultAssembly;
    std::string initialWindowName;
    std::string mainUIWindowName;
    float coinPopSpeedMin = 6;
    float coinPopSpeedMax = 12;
    // The coin pieces of kills whose rewards name no bank of their own.
    engine::Ref<CoinBank> defaultCoinBank;
    float comboScoreFactor = 1;
    int comboLevelDropPerMiss = 1;
    int comboLevelUpBase = 10;
    // Entry n − 1 announces combo level n.
    std::vector<engine::Ref<engine::GameObject>> comboLevelUpAnnunce;
    engine::Ref<engine::GameObject> comboMissAnnunce;
    engine::Ref<engine::GameObject> comboMissAnnunceTemp;
    std::string comboMissTxt;
    int mutipleMissNumberByTurn = 0;
    float mutipleMissTime = 0;
    engine::Ref<engine::GameObject> eventSystemPrefab;
    engine::Ref<engine::GameObject> loadingScreenPrefab;
    LevelResult levelResult;
    engine::Ref<ScreenShot> screenShot;
    engine::Ref<engine::GameObject> backupBuff;
    // One is added at creation.
    std::vector<std::unique_ptr<Player>> players;
    std::vector<engine::Ref<FighterPropertyDef>> playerPropertySets;
    // The price and text tables of the hangar.
    engine::Ref<Prices> prices;
    // The buy-able upgrades.
    std::vector<engine::Ref<PrincipleBuff>> principleBuffs;
    // From level start until the main menu starts again.
    bool isInLevel = false;
    // Height above the level progress at which the player is placed.
    float playerSpawnOffset = 2.5f;
    // The coin and diamond counters on screen; they register themselves.
    std::vector<engine::Ref<InGameCoinUI>> ingameCoinUIs;

    // ---- Files and settings -----------------------------------------------------------------
    static std::filesystem::path DataFilePath();
    static std::filesystem::path ConfigFilePath();
    bool MusicEnabled() const;
    // Stores the value, switches the music and writes the settings file.
    void SetMusicEnabled(bool value);
    bool SFXEnabled() const;
    void SetSFXEnabled(bool value);
    bool HapticsEnabled() const;
    // Stores the value, switches the platform's haptics and writes the settings file.
    void SetHapticsEnabled(bool value);
    // Readability and comfort: each stores the value and writes the settings file (the
    // strength clamped to 0..1). Effects read them live through FeedbackSettings.
    void SetReducedFlashing(bool value);
    void SetShakeStrength(float value);
    void SetAlwaysShowHitbox(bool value);
    // The settings' language code, or the device's language while none was chosen (42).
    int CurrentLanguage() const;
    // Stores the code only; the language screen re-labels the texts and saves the settings.
    void SetCurrentLanguage(int language);

    // ---- Flow --------------------------------------------------------------------------------
    // New save record and settings from their files; failures leave fresh records.
    void ReloadData();
    // Menu camera, then the first window.
    void OnGameStart();
    // Menu camera, then the main menu window.
    void MainScreen();
    void UseCamera(CameraType camType);
    // Loads the level's scene in place of every loaded scene; the level starts when it has
    // loaded. Null (logged) for no level and while another level load is pending.
    std::shared_ptr<engine::AsyncOperation> PlayLevel(LevelDesc* desc);
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void OnLevelStart();
    void SpawnPlayer();
    void RespawnPlayer();
    // Null when `i` is outside the list.
    Player* GetPlayer(int i) const;

    // ---- In a level --------------------------------------------------------------------------
    // Throws std::invalid_argument("null item picked") for no item.
    void OnPlayerPickedLoadout(const PlayerItem* item);
    void OnPlayerPickedCoins(std::uint32_t amount);
    void OnPlayerPickedDiamonds(std::uint32_t amount);
    // Starts the finish routine unless an end window is open.
    void ShowLevelFinishUI(bool playerDead, float waitTime);
    // Records the level's tasks and, on a win, unlocks the next level.
    void OnLevelFinished(bool gameWin);
    // Unlocks the loadouts picked up and pays the level's coins and diamonds; then saves.
    void ClaimLevelRewards();
    // The double-coins advert: the level's coins once more; then saves.
    void ClaimLevelAdRewards();
    // Once per level: the first-time rewards of the tasks this level completed for the first
    // time, from the current difficulty's missions; then saves. What was paid stays in
    // `levelResult.missionRewardsPaid`.
    void ClaimFirstTimeMissionRewards();
    // 2 with double coins, else 1.
    std::uint32_t UpdateDoubleCoinsBonus() const;
    bool CanUseResurresion() const;
    void UseResurrection();
    void ShowContinuePage();
    void ShowResurrectionCountdown();
    void RestartLevel();
    // Closes the in-level window and loads "MainUI" in place of the level; the level scene's
    // removal writes the save file.
    void ExitCurrentLevel();
    // A full restart of the game from "Initial".
    void Restart();
    // Writes the save data (not the settings, in spite of the name).
    void SaveConfig();
    void MuteGame(bool value);

    // ---- Queries -----------------------------------------------------------------------------
    // 1 + 5 × difficulty + the level's tasks complete at that difficulty.
    int GetLevelScoreMulti(const LevelDesc* level, int difficulty) const;
    // The first difficulty (0 or 1) with a task still open; 2 when both are complete.
    int GetMaxDifficultyOfLevel(const LevelDesc* level) const;
    // Shows the announcement of combo level `level` when there is one.
    void AnnouceComboLevelUp(int level);

    // ---- Game service ------------------------------------------------------------------------
    // `finalScore` to the current level's leaderboard while signed in.
    void SocialUploadScore(std::int64_t finalScore);
    // `progress` (1 = complete) on the achievement `androidID` while signed in; `iosID` is the
    // identifier on a service this program does not talk to.
    void SocialUploadProgress(const std::string& iosID, const std::string& androidID,
                              double progress);
    std::string CurrentFighterID() const;
    // The outcome of the last finished level in this run: won or lost; none before any.
    std::optional<bool> lastLevelWon() const { return lastLevelWon_; }
    // The outcome of the last level finished in this run, kept while the next one is played.
    std::optional<bool> lastFinishedLevelWon() const { return lastFinishedLevelWon_; }
    int resurrectionUsedCount() const { return resurrectionUsedCount_; }

    // ---- Fighters and items ------------------------------------------------------------------
    const FighterDescription* GetFighterDesc(std::string_view id) const;
    // From every description, or from the published ones; null outside the list.
    const FighterDescription* GetFighterDesc(int idx, bool skipUnpublished) const;
    // Published descriptions.
    int FightersCount() const;
    const std::vector<engine::Ref<FighterDescription>>& GetFighters() const { return fighters; }
    const ItemDatabase& itemDatabase() const { return itemDatabase_; }
    // The item's tier; 0 without such an item.
    int GetItemTier(std::string_view itemID) const;
    // The first item of the type marked as the icon of an empty slot, or null.
    const PlayerItem* GetDefaultIconItem(ELoadoutType type) const;
    // A copy of the item's template; for a shared design, of the fighter's variant, with every
    // Loadout in it naming the design. Null for no item, no variant or no template.
    engine::GameObject* InstanstiateItem(std::string_view fighter, const PlayerItem* item);
    // The gold price of the item's next level, and of the property's next level.
    std::uint32_t GetLoadoutUpgradePrice(std::string_view itemID);
    int GetPropertyUpgradePrice(std::string_view itemID) const;
    // The spawn levels text of the item's price row; "" without one.
    std::string GetLoadoutSpawnLevels(std::string_view itemID) const;
    // The text for the item's equip level in the fighter's slot; "" at 0, above 10 or without
    // a row.
    std::string GetLoadoutUpgradeDescription(std::string_view itemID, std::string_view fighter,
                                             ELoadoutSlot slot) const;
    // The upgrade definition with that id, or null.
    const PrincipleBuff* GetPrincipleBuff(std::string_view id) const;

    // ---- Daily missions ----------------------------------------------------------------------
    // The mission of the first option of the daily pool (this object's DailyMissionManager)
    // with that id; null without one.
    MissionDef* GetDailyMission(std::string_view id) const;

    // ---- Lua globals -------------------------------------------------------------------------
    void SyncLuaVariables();
    void SyncLuaLevelDifficultyFactor();
    void SyncLoadoutDataToLua();
    void InvalidatSlotLevels();

private:
    // The settings target that GameConfig::Apply drives.
    class Settings final : public GameSettingsTarget {
    public:
        explicit Settings(GameManager& manager) : manager_(manager) {}
        void SetMusicEnabled(bool value) override { manager_.SetMusicEnabled(value); }
        void SetSFXEnabled(bool value) override { manager_.SetSFXEnabled(value); }
        void SetHapticsEnabled(bool value) override { manager_.SetHapticsEnabled(value); }
        GameConfig& gameConfig() override;

    private:
        GameManager& manager_;
    };

    // What the save record's counting rule consults: the daily pool and the level in play.
    class MissionContext final : public DailyMissionContext {
    public:
        explicit MissionContext(const GameManager& manager) : manager_(manager) {}
        std::optional<DailyMissionRule> GetDailyMission(std::string_view missionId) const override;
        bool isInLevel() const override { return manager_.isInLevel; }
        std::string currentLevelID() const override;
        int currentLevelDifficulty() const override { return manager_.currentLevelDifficulty; }

    private:
        const GameManager& manager_;
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    engine::Routine FinishRoutine(bool playerDead, float waitTime);
    void RecordMissionTask(std::string_view task);
    // The daily missions in play follow the save record just loaded.
    void RebuildDailyMissions();
    void AddGold(std::uint32_t n);
    const FighterDescription* SelectedFighterDescription() const;
    void SpawnPlayers(bool withLoadout);
    // Stores a sound switch of the settings, applies it through the audio controller and
    // writes the settings file.
    void SetSoundSetting(bool GameConfig::*setting, void (AudioController::*apply)(bool),
                         bool value);

    // Resurrections used in the current level; reset at level start.
    int resurrectionUsedCount_ = 0;
    std::vector<engine::Ref<engine::GameObject>> lostedWingmen_;
    engine::Ref<engine::GameObject> loadingScreen_;
    engine::Ref<engine::GameObject> eventSystem_;
    engine::Ref<engine::GameObject> savedGameConflictResolvingWindow_;

    GameItemDatabase itemDatabase_{*this};
    Settings settings_{*this};
    MissionContext missionContext_{*this};
    // Set when this manager registered itself; a duplicate neither acts nor saves.
    bool registered_ = false;
    // The scene-loaded subscription of a pending PlayLevel (0: none).
    int sceneLoadedHandler_ = 0;
    std::optional<bool> lastLevelWon_;
    std::optional<bool> lastFinishedLevelWon_;
};

} // namespace Vexa
