/*
 * Binds the manager's data fields and handles its creation, first frame and removal. Awake either
 * turns away a duplicate or claims Instance, loads the data, finds the components on its own
 * object and builds the first player. Start then applies the settings and starts the
 * synchronisation, and OnDestroy saves and takes down what was set up. The flag registered_ links
 * the two ends: it is set only past the duplicate check, and without it OnDestroy does nothing.
 */
#include "game/core/GameManager.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffObj.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/combat/Player.h"
#include "game/core/LevelDesc.h"
#include "game/effects/CameraConfig.h"
#include "game/loadout/Assembly.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/FighterPropertyDef.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/GameDataSync.h"
#include "game/persistence/PlayerItemsDB.h"
#include "game/persistence/Prices.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/rewards/CoinBank.h"
#include "game/social/ScreenShot.h"
#include "game/ui/AudioController.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

// The strings are the names the data uses, so their odd spellings have to stay in step with it
// even if a member is renamed; resurrectionUsedCount_ and lostedWingmen_ are bound without their
// underscore. Members such as gameData, gameConfig and players are not bound, because they are
// filled while the game runs.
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
        .Field("playerSpawnOffset", &GameManager::playerSpawnOffset)
        .Field("defaultCoinBank", &GameManager::defaultCoinBank);
}

namespace {

// The id tried when the selected fighter has no description.
constexpr const char* kFirstRunFighter = "taxi";

} // namespace

// Defaulted here and not in the header, which only forward-declares Player and GameDataModel:
// destroying the unique_ptr members needs the complete types.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// Creates default settings on first use, so there is always an object to refer to.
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
        // Leaves with registered_ still false, so the duplicate's OnDestroy neither writes the
        // save file nor touches Instance.
        world().Destroy(&gameObject());
        return;
    }
    // Set before the data is loaded and the prefabs are copied, so code run by those steps can
    // already reach the manager.
    Instance = this;
    registered_ = true;
    // Without this, the next scene change would remove the manager together with its save record
    // and players.
    world().DontDestroyOnLoad(&gameObject());
    audioController = GetComponent<AudioController>();
    // Comes before the player is built, because the player's assembly follows the selected
    // fighter.
    ReloadData();
    windowManager = GetComponent<WindowManager>();
    gameDataSync = GetComponent<GameDataSync>();
    poolManager = GetComponent<ObjectPoolManager>();

    auto player = std::make_unique<Player>();
    // The player gets a clone, so changes to its assembly leave the shared fighter description as
    // it was. Without a description or an assembly the player is still added, only with nothing
    // copied into it.
    if (const FighterDescription* fighter = SelectedFighterDescription();
        fighter && fighter->assembly)
        player->assembly = fighter->assembly->Clone();

    // Both prefabs are optional. The copies are remembered because they are objects of their own,
    // which OnDestroy has to remove separately.
    if (eventSystemPrefab)
        eventSystem_ = world().Instantiate(*eventSystemPrefab);
    if (loadingScreenPrefab)
        loadingScreen_ = world().Instantiate(*loadingScreenPrefab);
    // Ownership passes to the list and the local pointer is null from here on.
    players.push_back(std::move(player));
    screenShot = GetComponent<ScreenShot>();
}

// Relies on Awake having run. Settings and synchronisation are each optional, and a missing one is
// skipped.
void GameManager::Start() {
    SyncLuaVariables();
    // Applying switches the audio through the settings properties, which write the file.
    if (gameConfig)
        gameConfig->Apply(settings_);
    if (GameDataSync* sync = gameDataSync.get())
        sync->Init();
}

void GameManager::OnDestroy() {
    if (!registered_)
        return;
    // Saved first, while Instance and the manager's data are still in place.
    SaveConfig();
    if (engine::GameObject* screen = loadingScreen_.get())
        world().Destroy(screen);
    if (engine::GameObject* events = eventSystem_.get())
        world().Destroy(events);
    // A level load may still be pending; a handler left behind would be called for a manager that
    // is gone.
    if (sceneLoadedHandler_)
        world().sceneLoaded.Remove(sceneLoadedHandler_);
    sceneLoadedHandler_ = 0;
    // Cleared only if it still points here, so another manager's registration is kept.
    if (Instance == this)
        Instance = nullptr;
}

// Tries the selected id, then kFirstRunFighter, then the first entry of the list that is not
// empty. With a list of null, B and C and neither id known, the result is B. It is null only when
// all three fail, so callers have to check.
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
    // Reached whenever the selected id is unknown, even if a replacement was found. With none, an
    // empty name is logged, which avoids reading the id through a null pointer.
    engine::Log::Error("no fighter description for the selected fighter '{0}'; using '{1}'",
                       selected, fallback ? fallback->id : std::string());
    return fallback;
}

} // namespace Vexa
