// The game manager's level flow: cameras, loading a level and starting it, placing the player,
// resurrection, restarting and leaving.

#include "game/core/GameManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/combat/Player.h"
#include "game/core/GameInitializer.h"
#include "game/core/LevelDesc.h"
#include "game/level/Combo.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/rewards/GlobalKillrewardModifier.h"
#include "game/social/ScreenShot.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

namespace {

constexpr const char* kMainUIScene = "MainUI";
constexpr const char* kContinuePage = "ContinuePage";
constexpr const char* kResurrectionCountDown = "ResurrectionCountDown";

// A world without a scene source counts as having no scenes, so callers report the scene as
// missing instead of reaching through a null source.
bool HasScene(const engine::World& world, std::string_view name) {
    return world.sceneSource() && world.sceneSource()->HasScene(name);
}

} // namespace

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

// Replaces currentCamera: the old object is destroyed first, then the prefab for the type is
// instantiated. With no prefab set the old camera still goes and currentCamera becomes null.
void GameManager::UseCamera(CameraType camType) {
    if (engine::GameObject* camera = currentCamera.get())
        world().Destroy(camera);
    const engine::Ref<engine::GameObject>& prefab =
        camType == CameraType::Level ? gameCameraPrefab : UICameraPrefab;
    currentCamera = prefab ? world().Instantiate(*prefab) : nullptr;
}

// Every test that can refuse the call comes before the first change of state, so a refused call
// leaves time scale, camera and current level as they were. An accepted call only begins the load;
// OnSceneLoaded starts the level.
std::shared_ptr<engine::AsyncOperation> GameManager::PlayLevel(LevelDesc* desc) {
    if (!desc) {
        engine::Log::Error("playLevel: no level description");
        return nullptr;
    }
    // A non-zero handler id means a load is pending. A second subscription would overwrite the id,
    // and the first handler could then no longer be removed.
    if (sceneLoadedHandler_) {
        engine::Log::Warning("playLevel:   {0} ignored: a level is loading already",
                             desc->levelName);
        return nullptr;
    }
    if (!HasScene(world(), desc->levelName)) {
        engine::Log::Error("playLevel:   {0}: no such scene", desc->levelName);
        return nullptr;
    }
    // Undoes a pause or slow motion left over from before, which would otherwise carry into the
    // new level.
    world().time().timeScale = 1;
    engine::Log::Info("playLevel:   {0}", desc->levelName);
    UseCamera(CameraType::Level);
    // The callback goes through a Ref and tests it, as Restart can destroy the manager while the
    // load is still running.
    engine::Ref<GameManager> self(this);
    sceneLoadedHandler_ =
        world().sceneLoaded.Add([self](engine::Scene& scene, engine::LoadSceneMode mode) {
            if (GameManager* manager = self.get())
                manager->OnSceneLoaded(scene, mode);
        });
    engine::Log::Info("loadscene");
    std::shared_ptr<engine::AsyncOperation> load =
        world().LoadSceneAsync(desc->levelName, engine::LoadSceneMode::Single);
    // OnLevelStart depends on this for the Lua difficulty factors and the specialGameOverUI test,
    // so it has to be set before the scene-loaded event arrives.
    currentLevelDesc = desc;
    return load;
}

void GameManager::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) {
    if (!sceneLoadedHandler_)
        return;
    // Emptied before OnLevelStart spawns the players, so objects pooled in the previous level are
    // not carried into this one.
    if (poolManager)
        poolManager->Clear();
    OnLevelStart();
    // Left subscribed, the handler would also run for later scenes such as MainUI, and the
    // non-zero id would make PlayLevel refuse the next level.
    world().sceneLoaded.Remove(sceneLoadedHandler_);
    sceneLoadedHandler_ = 0;
    LoadScreen::PlayOpen();
}

// Clears the per-level state before the players spawn, so what they do from then on counts for
// this level. Running totals such as levelsPlayed are left alone.
void GameManager::OnLevelStart() {
    spawnBloodPackAfterEnemyDead = false;
    SyncLuaVariables();
    IsCollectEnemiesDone = false;
    resurrectionUsedCount_ = 0;
    isInLevel = true;
    isGaming = true;
    levelResult = LevelResult{};
    // The outcome of the level before is not this level's.
    lastLevelWon_.reset();
    LevelStatistics::Clear();
    Combo::Reset();
    GlobalKillrewardModifier::OnLevelBegin();
    // A missing description does not stop the spawn; only one with specialGameOverUI set does.
    if (!currentLevelDesc || !currentLevelDesc->specialGameOverUI)
        SpawnPlayer();
    // Made anew because PlayLevel created its level camera before the Single-mode load replaced
    // the scene.
    UseCamera(CameraType::Level);
    if (windowManager)
        windowManager->OpenWindow(inLevelUIName);
    if (screenShot)
        screenShot->OnLevelStart();
}

// The flag separates a level's first spawn (true) from a resurrection (false). Entries of players
// must not be null.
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

// ---- Resurrection, restart, leaving ------------------------------------------------------------

bool GameManager::CanUseResurresion() const {
    return resurrectionUsedCount_ < maxResurrectionCount;
}

// With maxResurrectionCount at 2, used counts 0 and 1 pass; at 2 the call returns with no respawn
// and no "revive" progress. OnLevelStart sets the count back to 0.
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
    // Tested first so that a missing scene leaves the player in the current one with an error
    // logged.
    if (!HasScene(world(), kMainUIScene)) {
        engine::Log::Error("no scene {0}: the level is not left", kMainUIScene);
        return;
    }
    world().LoadScene(kMainUIScene);
}

// Tears down the root objects of each loaded scene and then the manager itself, before the initial
// scene is loaded to begin again.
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
    // Cleared only if this manager is the registered one, so another manager's registration
    // survives.
    if (Instance == this)
        Instance = nullptr;
    world().LoadSceneAsync(GameInitializer::kInitialScene, engine::LoadSceneMode::Single);
}

// Levels count from 1 and the list from 0: level 1 uses entry 0, and with three entries level 4 is
// ignored. An empty entry announces nothing.
void GameManager::AnnouceComboLevelUp(int level) {
    if (level < 1 || level > static_cast<int>(comboLevelUpAnnunce.size()))
        return;
    if (const engine::GameObject* announcement =
            comboLevelUpAnnunce[static_cast<std::size_t>(level - 1)].get())
        world().Instantiate(*announcement);
}

} // namespace Vexa
