#include "game/core/GameManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "game/buffs/BuffObj.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/combat/Player.h"
#include "game/core/Currency.h"
#include "game/core/GameInitializer.h"
#include "game/core/LevelDesc.h"
#include "game/effects/CameraConfig.h"
#include "game/level/Combo.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/loadout/Assembly.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/Prices.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/persistence/FighterPropertyDef.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/PlayerItemsDB.h"
#include "game/persistence/SaveLocation.h"
#include "game/script/LuaSync.h"
#include "game/social/ScreenShot.h"
#include "game/ui/AudioController.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(GameManager, engine::Behaviour, r) {
    r.Field("loadoutDebuggerPrefab", &GameManager::loadoutDebuggerPrefab)
        .Field("debugLoadout", &GameManager::debugLoadout)
        .Field("resurrectionGold", &GameManager::resurrectionGold)
        .Field("freeCoinsBase", &GameManager::freeCoinsBase)
        .Field("maxResurrectionCount", &GameManager::maxResurrectionCount,
               engine::AtLeast(0).Warn())
        .Field("resurrectionUsedCount", &GameManager::resurrectionUsedCount_)
        .Field("currentLevelDesc", &GameManager::currentLevelDesc)
        .Field("bouncingCollider", &GameManager::bouncingCollider)
        .Field("cameraConfig", &GameManager::cameraConfig)
        .Field("isGaming", &GameManager::isGaming)
        .Field("playedOneLevel", &GameManager::playedOneLevel)
        .Field("deferedGameDataValidToMerge", &GameManager::deferedGameDataValidToMerge)
        .Field("savedGameConflictResolvingWindowPrefab",
               &GameManager::savedGameConflictResolvingWindowPrefab)
        .Field("freeCoinsTimeSpanInMiniutes", &GameManager::freeCoinsTimeSpanInMiniutes,
               engine::AtLeast(0).Warn())
        .Field("superCardCollectTimeSpanInMiniutes",
               &GameManager::superCardCollectTimeSpanInMiniutes, engine::AtLeast(0).Warn())
        .Field("superCardMagnetBuff", &GameManager::superCardMagnetBuff)
        .Field("superCardEffectPrefab", &GameManager::superCardEffectPrefab)
        .Field("superCardPowerupBoostStacks", &GameManager::superCardPowerupBoostStacks,
               engine::AtLeast(0).Warn())
        .Field("superCardPowerupBoostBuff", &GameManager::superCardPowerupBoostBuff)
        .Field("spawnBloodPackAfterEnemyDead", &GameManager::spawnBloodPackAfterEnemyDead)
        .Field("levelRestarterPrefab", &GameManager::levelRestarterPrefab)
        .Field("bloodPackPrefab", &GameManager::bloodPackPrefab)
        .Field("healBuffUpgradeBoost", &GameManager::healBuffUpgradeBoost)
        .Field("crazyGunTimeSpans", &GameManager::crazyGunTimeSpans, engine::AtLeast(0).Warn())
        .Field("IsCollectEnemiesDone", &GameManager::IsCollectEnemiesDone)
        .Field("IsFromTestDrive", &GameManager::IsFromTestDrive)
        .Field("IsInTutorial", &GameManager::IsInTutorial)
        .Field("uploadFinished", &GameManager::uploadFinished)
        .Field("downloadFinished", &GameManager::downloadFinished)
        .Field("currentLevelDifficulty", &GameManager::currentLevelDifficulty)
        .Field("levels", &GameManager::levels)
        .Field("equipUI", &GameManager::equipUI)
        .Field("audioController", &GameManager::audioController)
        .Field("lostedWingmen", &GameManager::lostedWingmen_)
        .Field("windowManager", &GameManager::windowManager)
        .Field("UICameraPrefab", &GameManager::UICameraPrefab)
        .Field("gameCameraPrefab", &GameManager::gameCameraPrefab)
        .Field("currentCamera", &GameManager::currentCamera)
        .Field("playerItems", &GameManager::playerItems)
        .Field("fighters", &GameManager::fighters)
        .Field("prices", &GameManager::prices)
        .Field("principleBuffs", &GameManager::principleBuffs)
        .Field("inLevelUIName", &GameManager::inLevelUIName)
        .Field("defaultAssembly", &GameManager::defaultAssembly)
        .Field("initialWindowName", &GameManager::initialWindowName)
        .Field("mainUIWindowName", &GameManager::mainUIWindowName)
        .Field("coinPopSpeedMin", &GameManager::coinPopSpeedMin, engine::AtLeast(0).Warn())
        .Field("coinPopSpeedMax", &GameManager::coinPopSpeedMax, engine::AtLeast(0).Warn())
        .Field("comboScoreFactor", &GameManager::comboScoreFactor)
        .Field("comboLevelDropPerMiss", &GameManager::comboLevelDropPerMiss)
        .Field("comboLevelUpBase", &GameManager::comboLevelUpBase)
        .Field("comboLevelUpAnnunce", &GameManager::comboLevelUpAnnunce)
        .Field("comboMissAnnunce", &GameManager::comboMissAnnunce)
        .Field("comboMissAnnunceTemp", &GameManager::comboMissAnnunceTemp)
        .Field("comboMissTxt", &GameManager::comboMissTxt)
        .Field("mutipleMissNumberByTurn", &GameManager::mutipleMissNumberByTurn)
        .Field("mutipleMissTime", &GameManager::mutipleMissTime)
        .Field("eventSystemPrefab", &GameManager::eventSystemPrefab)
        .Field("loadingScreenPrefab", &GameManager::loadingScreenPrefab)
        .Field("screenShot", &GameManager::screenShot)
        .Field("backupBuff", &GameManager::backupBuff)
        .Field("playerPropertySets", &GameManager::playerPropertySets)
        .Field("isInLevel", &GameManager::isInLevel)
        .Field("playerSpawnOffset", &GameManager::playerSpawnOffset);
}

namespace {

constexpr const char* kMainUIScene = "MainUI";
constexpr const char* kWinWindow = "PlayerWinWindow";
constexpr const char* kDeadWindow = "PlayerDeadWindow";
constexpr const char* kContinuePage = "ContinuePage";
constexpr const char* kResurrectionCountDown = "ResurrectionCountDown";
constexpr const char* kFirstRunFighter = "taxi";

// The four tasks in the order the score multiplier and the difficulty gate count them.
constexpr std::array<std::string_view, 4> kScoreTasks = {
    GameManager::kAllEnemy, GameManager::kAllBossCore, GameManager::kUntouched,
    GameManager::kAllWingman};

bool HasScene(const engine::World& world, std::string_view name) {
    return world.sceneSource() && world.sceneSource()->HasScene(name);
}

} // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameConfig& GameManager::Settings::gameConfig() {
    if (!manager_.gameConfig)
        manager_.gameConfig.emplace();
    return *manager_.gameConfig;
}

// ---- Creation, first frame, removal ------------------------------------------------------------

void GameManager::Awake() {
    if (Instance && Instance != this) {
        // A second manager goes at once and does nothing on the way.
        engine::Log::Warning("a game manager exists already; {0} is removed", gameObject().name());
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    registered_ = true;
    world().DontDestroyOnLoad(&gameObject());
    audioController = GetComponent<AudioController>();
    ReloadData();
    windowManager = GetComponent<WindowManager>();
    poolManager = GetComponent<ObjectPoolManager>();

    auto player = std::make_unique<Player>();
    if (const FighterDescription* fighter = SelectedFighterDescription();
        fighter && fighter->assembly)
        player->assembly = fighter->assembly->Clone();

    if (eventSystemPrefab)
        eventSystem_ = world().Instantiate(*eventSystemPrefab);
    if (loadingScreenPrefab)
        loadingScreen_ = world().Instantiate(*loadingScreenPrefab);
    players.push_back(std::move(player));
    screenShot = GetComponent<ScreenShot>();
}

void GameManager::Start() {
    SyncLuaVariables();
    // Applying switches the audio through the settings properties, which write the file.
    if (gameConfig)
        gameConfig->Apply(settings_);
}

void GameManager::OnDestroy() {
    if (!registered_)
        return;
    SaveConfig();
    if (engine::GameObject* screen = loadingScreen_.get())
        world().Destroy(screen);
    if (engine::GameObject* events = eventSystem_.get())
        world().Destroy(events);
    if (sceneLoadedHandler_)
        world().sceneLoaded.Remove(sceneLoadedHandler_);
    sceneLoadedHandler_ = 0;
    if (Instance == this)
        Instance = nullptr;
}

const FighterDescription* GameManager::SelectedFighterDescription() const {
    const std::string selected = CurrentFighterID();
    if (const FighterDescription* desc = GetFighterDesc(selected))
        return desc;
    const FighterDescription* fallback = GetFighterDesc(kFirstRunFighter);
    if (!fallback)
        for (const auto& desc : fighters)
            if (desc) {
                fallback = desc.get();
                break;
            }
    engine::Log::Error("no fighter description for the selected fighter '{0}'; using '{1}'",
                       selected, fallback ? fallback->id : std::string());
    return fallback;
}

// ---- Files and settings ------------------------------------------------------------------------

std::filesystem::path GameManager::DataFilePath() {
    return SaveLocation::DataFilePath();
}

std::filesystem::path GameManager::ConfigFilePath() {
    return SaveLocation::ConfigFilePath();
}

void GameManager::ReloadData() {
    try {
        auto data = std::make_unique<GameDataModel>();
        data->CanSave(true);
        data->SetItemDatabase(&itemDatabase_);
        gameData = std::move(data);
        gameData->SetLive(true);
        engine::Log::Info("load data from path : {0}", DataFilePath().string());
        gameData->Load(DataFilePath());
    } catch (const std::exception&) {
        // Loading reports its own failures; whatever was read stays.
    }
    if (!gameData)
        gameData = std::make_unique<GameDataModel>();

    try {
        gameConfig.emplace();
        engine::Log::Info("load config from path : {0}", ConfigFilePath().string());
        gameConfig->Load(ConfigFilePath());
    } catch (const std::exception&) {
    }
    if (!gameConfig)
        gameConfig.emplace();
}

bool GameManager::MusicEnabled() const {
    return gameConfig && gameConfig->musicEnabled;
}

void GameManager::SetMusicEnabled(bool value) {
    SetSoundSetting(&GameConfig::musicEnabled, &AudioController::EnableMusic, value);
}

bool GameManager::SFXEnabled() const {
    return gameConfig && gameConfig->sfxEnabled;
}

void GameManager::SetSFXEnabled(bool value) {
    SetSoundSetting(&GameConfig::sfxEnabled, &AudioController::EnableSFX, value);
}

void GameManager::SetSoundSetting(bool GameConfig::*setting, void (AudioController::*apply)(bool),
                                  bool value) {
    if (!gameConfig)
        gameConfig.emplace();
    (*gameConfig).*setting = value;
    if (AudioController* controller = audioController.get())
        (controller->*apply)(value);
    gameConfig->Save();
}

int GameManager::CurrentLanguage() const {
    const int language = gameConfig ? gameConfig->language : GameConfig::kNoLanguage;
    if (language == GameConfig::kNoLanguage)
        return static_cast<int>(engine::Platform::systemLanguage());
    return language;
}

void GameManager::SetCurrentLanguage(int language) {
    if (!gameConfig)
        gameConfig.emplace();
    gameConfig->language = language;
}

void GameManager::SocialUploadScore(std::int64_t finalScore) {
    engine::IGameService* service = engine::Platform::gameService();
    const LevelDesc* level = currentLevelDesc.get();
    if (!service || !service->isSignedIn() || !level || level->GPLeaderboardID.empty())
        return;
    service->ReportScore(level->GPLeaderboardID, finalScore);
}

void GameManager::SocialUploadProgress(const std::string& /*iosID*/,
                                       const std::string& androidID, double progress) {
    engine::IGameService* service = engine::Platform::gameService();
    if (!service || !service->isSignedIn() || androidID.empty())
        return;
    // The service takes percent.
    service->ReportProgress(androidID, progress * 100.0);
}

// ---- Flow --------------------------------------------------------------------------------------

void GameManager::OnGameStart() {
    UseCamera(CameraType::UI);
    if (windowManager)
        windowManager->OpenWindow(initialWindowName);
}

void GameManager::MainScreen() {
    UseCamera(CameraType::UI);
    if (windowManager)
        windowManager->OpenWindow(mainUIWindowName);
}

void GameManager::UseCamera(CameraType camType) {
    if (engine::GameObject* camera = currentCamera.get())
        world().Destroy(camera);
    const engine::Ref<engine::GameObject>& prefab =
        camType == CameraType::Level ? gameCameraPrefab : UICameraPrefab;
    currentCamera = prefab ? world().Instantiate(*prefab) : nullptr;
}

std::shared_ptr<engine::AsyncOperation> GameManager::PlayLevel(LevelDesc* desc) {
    if (!desc) {
        engine::Log::Error("playLevel: no level description");
        return nullptr;
    }
    if (sceneLoadedHandler_) {
        engine::Log::Warning("playLevel:   {0} ignored: a level is loading already",
                             desc->levelName);
        return nullptr;
    }
    if (!HasScene(world(), desc->levelName)) {
        engine::Log::Error("playLevel:   {0}: no such scene", desc->levelName);
        return nullptr;
    }
    world().time().timeScale = 1;
    engine::Log::Info("playLevel:   {0}", desc->levelName);
    UseCamera(CameraType::Level);
    engine::Ref<GameManager> self(this);
    sceneLoadedHandler_ =
        world().sceneLoaded.Add([self](engine::Scene& scene, engine::LoadSceneMode mode) {
            if (GameManager* manager = self.get())
                manager->OnSceneLoaded(scene, mode);
        });
    engine::Log::Info("loadscene");
    std::shared_ptr<engine::AsyncOperation> load =
        world().LoadSceneAsync(desc->levelName, engine::LoadSceneMode::Single);
    currentLevelDesc = desc;
    return load;
}

void GameManager::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) {
    if (!sceneLoadedHandler_)
        return;
    if (poolManager) poolManager->Clear();
    OnLevelStart();
    world().sceneLoaded.Remove(sceneLoadedHandler_);
    sceneLoadedHandler_ = 0;
    LoadScreen::PlayOpen();
}

void GameManager::OnLevelStart() {
    spawnBloodPackAfterEnemyDead = false;
    SyncLuaVariables();
    IsCollectEnemiesDone = false;
    resurrectionUsedCount_ = 0;
    isInLevel = true;
    isGaming = true;
    levelResult = LevelResult{};
    LevelStatistics::Clear();
    Combo::Reset();
    if (!currentLevelDesc || !currentLevelDesc->specialGameOverUI)
        SpawnPlayer();
    UseCamera(CameraType::Level);
    if (windowManager)
        windowManager->OpenWindow(inLevelUIName);
    if (screenShot)
        screenShot->OnLevelStart();
}

void GameManager::SpawnPlayers(bool withLoadout) {
    for (const auto& player : players) {
        engine::Log::Info("player:{0}", player->name());
        player->SpawnGameObject(withLoadout, {}, nullptr);
    }
}

void GameManager::SpawnPlayer() {
    SpawnPlayers(true);
}

void GameManager::RespawnPlayer() {
    SpawnPlayers(false);
}

Player* GameManager::GetPlayer(int i) const {
    if (i < 0 || i >= static_cast<int>(players.size()))
        return nullptr;
    return players[static_cast<std::size_t>(i)].get();
}

// ---- In a level --------------------------------------------------------------------------------

void GameManager::OnPlayerPickedLoadout(const PlayerItem* item) {
    if (!item)
        throw std::invalid_argument("null item picked");
    auto& picked = levelResult.pickedItems;
    if (std::find(picked.begin(), picked.end(), item) == picked.end())
        picked.push_back(item);
}

void GameManager::OnPlayerPickedCoins(std::uint32_t amount) {
    LevelStatistics::AddStars(amount);
}

void GameManager::OnPlayerPickedDiamonds(std::uint32_t amount) {
    LevelStatistics::AddDiamonds(amount);
}

void GameManager::ShowLevelFinishUI(bool playerDead, float waitTime) {
    if (windowManager &&
        (windowManager->FindWindow(kWinWindow) || windowManager->FindWindow(kDeadWindow)))
        return;
    StartCoroutine(FinishRoutine(playerDead, waitTime));
}

engine::Routine GameManager::FinishRoutine(bool playerDead, float waitTime) {
    const LevelInfo* info = LevelInfo::Instance();
    const bool won = info && info->progress >= info->Height() && !playerDead;
    lastLevelWon_ = won;
    OnLevelFinished(won);
    if (won && currentLevelDesc)
        SocialUploadProgress(currentLevelDesc->iosAchievementID,
                             currentLevelDesc->GPAchievementID, 1.0);
    const char* windowName = won ? kWinWindow : kDeadWindow;
    if (windowManager && !windowManager->FindWindow(windowName))
        if (engine::GameObject* window = windowManager->OpenWindow(windowName))
            if (auto* gameOver = window->GetComponentInChildren<GameOverUI>(true))
                gameOver->waitTime = waitTime;
    co_await engine::NextFrame();
    ClaimLevelRewards();
    co_await engine::NextFrame();
}

void GameManager::RecordMissionTask(std::string_view task) {
    const LevelDesc* level = currentLevelDesc.get();
    if (!level || !gameData)
        return;
    if (!gameData->IsMissionTaskComplete(level->id, currentLevelDifficulty, task))
        levelResult.firstTimeMissionCompletes.emplace_back(task);
    gameData->SetMissionTaskComplete(level->id, currentLevelDifficulty, task);
}

void GameManager::OnLevelFinished(bool gameWin) {
    playedOneLevel = true;
    isGaming = false;
    if (!currentLevelDesc)
        engine::Log::Error("level finished without a level description");
    const LevelStatistics& stats = LevelStatistics::Instance();
    if (stats.enemyKilled >= stats.totalEnemyCount)
        RecordMissionTask(kAllEnemy);
    if (!stats.playerHurted)
        RecordMissionTask(kUntouched);
    if (stats.wingmanSaved >= stats.totalWingmanCount)
        RecordMissionTask(kAllWingman);
    if (stats.bossCoreKilled >= stats.totalBossCore)
        RecordMissionTask(kAllBossCore);
    if (!gameWin || !currentLevelDesc || !gameData)
        return;
    for (const auto& next : currentLevelDesc->nextLevel)
        if (next) {
            gameData->UnlockLevel(next->id);
            break;
        }
}

void GameManager::ClaimLevelRewards() {
    if (!gameData)
        return;
    for (const PlayerItem* item : levelResult.pickedItems) {
        engine::Log::Info("[Level Finished with Win] Unlocked item: {0}", item->id);
        gameData->UnlockItem(item->id);
    }
    levelResult.pickedItems.clear();
    const LevelStatistics& stats = LevelStatistics::Instance();
    engine::Log::Info("[Level Finished with Win] Add FreeGold: {0}", stats.stars);
    AddGold(SaturatingMul(stats.stars, UpdateDoubleCoinsBonus()));
    if (levelResult.enableSuperCardCoinBoost)
        AddGold(static_cast<std::uint32_t>(std::floor(static_cast<float>(stats.stars) * 0.5f)));
    gameData->AddDiamond(stats.diamonds);
    // Saved now, so the level's rewards survive the app being killed on the end screen.
    SaveConfig();
}

void GameManager::ClaimLevelAdRewards() {
    if (!gameData)
        return;
    AddGold(SaturatingMul(LevelStatistics::Instance().stars, UpdateDoubleCoinsBonus()));
    if (GameOverUI::instance)
        GameOverUI::instance->OnAdRewardClaimed();
    SaveConfig();
}

std::uint32_t GameManager::UpdateDoubleCoinsBonus() const {
    return gameData && gameData->doubleCoins ? 2u : 1u;
}

void GameManager::AddGold(std::uint32_t n) {
    if (gameData)
        gameData->AddGold(n);
}

bool GameManager::CanUseResurresion() const {
    return resurrectionUsedCount_ < maxResurrectionCount;
}

void GameManager::UseResurrection() {
    if (resurrectionUsedCount_ >= maxResurrectionCount)
        return;
    ++resurrectionUsedCount_;
    RespawnPlayer();
    // The new fighter takes back the wingmen stashed at its death once wingmen exist.
    if (windowManager)
        windowManager->CloseWindow(kContinuePage);
    ShowResurrectionCountdown();
    if (gameData)
        gameData->AddMissionProgress("revive", 1);
}

void GameManager::ShowContinuePage() {
    if (windowManager)
        windowManager->OpenWindow(kContinuePage);
}

void GameManager::ShowResurrectionCountdown() {
    if (windowManager)
        windowManager->OpenWindow(kResurrectionCountDown);
}

void GameManager::RestartLevel() {
    if (!levelRestarterPrefab) {
        engine::Log::Error("no level restarter template: the level is not restarted");
        return;
    }
    world().Instantiate(*levelRestarterPrefab);
}

void GameManager::ExitCurrentLevel() {
    if (windowManager)
        windowManager->CloseWindow(inLevelUIName);
    if (!HasScene(world(), kMainUIScene)) {
        engine::Log::Error("no scene {0}: the level is not left", kMainUIScene);
        return;
    }
    world().LoadScene(kMainUIScene);
}

void GameManager::Restart() {
    const int count = world().sceneCount();
    for (int i = 0; i < count; ++i) {
        engine::Scene* scene = world().GetSceneAt(i);
        if (!scene)
            continue;
        for (engine::GameObject* root : scene->GetRootGameObjects())
            world().Destroy(root);
        world().UnloadSceneAsync(scene);
    }
    world().Destroy(&gameObject());
    if (Instance == this)
        Instance = nullptr;
    world().LoadSceneAsync(GameInitializer::kInitialScene, engine::LoadSceneMode::Single);
}

void GameManager::SaveConfig() {
    if (gameData)
        gameData->Save(DataFilePath());
}

void GameManager::MuteGame(bool value) {
    if (!audioController)
        return;
    if (value) {
        audioController->EnableSFX(false);
        audioController->EnableMusic(false);
        return;
    }
    if (gameConfig && gameConfig->sfxEnabled)
        audioController->EnableSFX(true);
    if (gameConfig && gameConfig->musicEnabled)
        audioController->EnableMusic(true);
}

// ---- Queries -----------------------------------------------------------------------------------

int GameManager::GetLevelScoreMulti(const LevelDesc* level, int difficulty) const {
    int complete = 0;
    if (level && gameData)
        for (std::string_view task : kScoreTasks)
            if (gameData->IsMissionTaskComplete(level->id, difficulty, task))
                ++complete;
    return 1 + 5 * difficulty + complete;
}

int GameManager::GetMaxDifficultyOfLevel(const LevelDesc* level) const {
    if (!level || !gameData)
        return 0;
    for (int d = 0; d < 2; ++d)
        for (std::string_view task : kScoreTasks)
            if (!gameData->IsMissionTaskComplete(level->id, d, task))
                return d;
    return 2;
}

void GameManager::AnnouceComboLevelUp(int level) {
    if (level < 1 || level > static_cast<int>(comboLevelUpAnnunce.size()))
        return;
    if (const engine::GameObject* announcement =
            comboLevelUpAnnunce[static_cast<std::size_t>(level - 1)].get())
        world().Instantiate(*announcement);
}

std::string GameManager::CurrentFighterID() const {
    return gameData ? gameData->selectedFighter.value_or("") : std::string();
}

// ---- Fighters ----------------------------------------------------------------------------------

const FighterDescription* GameManager::GetFighterDesc(std::string_view id) const {
    for (const auto& desc : fighters)
        if (desc && desc->id == id)
            return desc.get();
    return nullptr;
}

const FighterDescription* GameManager::GetFighterDesc(int idx, bool skipUnpublished) const {
    if (idx < 0)
        return nullptr;
    for (const auto& desc : fighters) {
        if (!desc || (skipUnpublished && !desc->published))
            continue;
        if (idx-- == 0)
            return desc.get();
    }
    return nullptr;
}

int GameManager::FightersCount() const {
    return static_cast<int>(std::count_if(fighters.begin(), fighters.end(), [](const auto& desc) {
        return desc && desc->published;
    }));
}

// ---- Lua globals -------------------------------------------------------------------------------

namespace {

// Outside a level, and until the fighter's installed loadouts can be read, the levels come
// from the selected fighter's assembly in the save record.
LuaLoadoutLevels CurrentLoadoutLevels(GameManager& manager) {
    if (!manager.gameData)
        return {};
    const std::shared_ptr<Assembly> assembly =
        manager.gameData->GetFighterAssembly(manager.CurrentFighterID());
    return LuaSync::FromAssembly(assembly.get());
}

std::optional<LuaDifficultyFactors> CurrentDifficultyFactors(const GameManager& manager) {
    const LevelDesc* level = manager.currentLevelDesc.get();
    if (!level)
        return std::nullopt;
    return LuaDifficultyFactors{level->difficultyFactor0, level->difficultyFactor1,
                                level->difficultyFactor2, level->difficultyFactor3,
                                level->difficultyFactor4};
}

} // namespace

void GameManager::SyncLuaVariables() {
    std::vector<LuaPropertyLevel> properties;
    for (const auto& def : playerPropertySets)
        if (def)
            properties.push_back({def->id, gameData ? gameData->GetPropertyValue(def->id) : 0});
    const std::optional<LuaDifficultyFactors> factors = CurrentDifficultyFactors(*this);
    LuaSync::SyncLuaVariables(properties, currentLevelDifficulty, CurrentLoadoutLevels(*this),
                              factors ? &*factors : nullptr);
}

void GameManager::SyncLuaLevelDifficultyFactor() {
    const std::optional<LuaDifficultyFactors> factors = CurrentDifficultyFactors(*this);
    LuaSync::SyncLuaLevelDifficultyFactor(factors ? &*factors : nullptr);
}

void GameManager::SyncLoadoutDataToLua() {
    LuaSync::SyncLoadoutDataToLua(CurrentLoadoutLevels(*this));
}

void GameManager::InvalidatSlotLevels() {
    LuaSync::InvalidatSlotLevels(CurrentLoadoutLevels(*this));
}

} // namespace Vexa
