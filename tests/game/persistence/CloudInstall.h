#pragma once

// One install of the game for cloud tests: its own world, data folder and game manager (with
// the cloud synchronisation, the cloud manager and the sign-in at start), on the program's
// platform services pointed at a cloud folder the test chooses.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/FolderSavedGames.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/GameDataSync.h"
#include "game/persistence/PlayCloudDataManager.h"
#include "game/script/LuaMaster.h"
#include "game/social/SocialPlatform.h"
#include "game/ui/WindowManager.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {

class CloudInstall {
public:
    // `interval`: seconds between synchronisations; frames are `frameSeconds` long.
    explicit CloudInstall(const std::filesystem::path& cloud, float interval = 60,
                          double frameSeconds = 0.5)
        : frameSeconds_(frameSeconds) {
        saves_.Use(tw_.persistentFolder());
        platform_ = &engine::CreatePlatformSystem(tw_.world(), true, tw_.persistentFolder(), cloud);
        template_ = tw_->CreateDetached("GameManager");
        template_->AddComponent<LuaMaster>();
        template_->AddComponent<WindowManager>();
        template_->AddComponent<GameDataSync>()->gameDataSyncInterval = interval;
        template_->AddComponent<PlayCloudDataManager>();
        template_->AddComponent<GameManager>();
        template_->AddComponent<SocialPlatform>();
        tw_->Instantiate(*template_);
        manager().gameData->CanSave(true);
    }

    GameManager& manager() { return *GameManager::Instance; }
    GameDataModel& data() { return *manager().gameData; }
    GameDataSync& sync() { return *manager().gameDataSync; }
    PlayCloudDataManager& cloud() { return *PlayCloudDataManager::Instance(); }
    engine::FolderSavedGames& store() {
        return static_cast<engine::FolderSavedGames&>(*platform_->services().savedGames);
    }
    engine::LocalGameService& service() {
        return static_cast<engine::LocalGameService&>(*platform_->services().gameService);
    }
    engine::test::TestWorld& world() { return tw_; }
    engine::CaptureSink& log() { return tw_.log(); }

    // Frames with every piece of background work finished before each, so answers come in
    // the frame after their request.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            store().WaitForWorker();
            service().WaitForWorker();
            tw_.Frame(frameSeconds_);
        }
    }

    // The save file as another program would read it.
    std::unique_ptr<GameDataModel> SavedRecord() const {
        return GameDataSync::ReadCloudRecord(SaveFileText());
    }

private:
    double frameSeconds_;
    SaveFolderScope saves_; // before the world: the manager saves as it goes
    engine::test::TestWorld tw_;
    engine::PlatformSystem* platform_ = nullptr;
    std::unique_ptr<engine::GameObject> template_;
};

// A folder for the tests' cloud, removed afterwards.
using TempFolder = engine::test::TempDataRoot;

} // namespace Vexa::test
