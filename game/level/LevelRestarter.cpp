/*
 * Runs a restart as a chain of callbacks: Start stops game time and closes the curtain,
 * OnClosedAnimFinished replays the current level, and completion of the load opens the curtain and
 * removes this object.
 */
#include "game/level/LevelRestarter.h"

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/ui/LoadScreen.h"

namespace Vexa {

ENGINE_REFLECT(LevelRestarter, engine::Behaviour, r) {}

void LevelRestarter::Awake() {
    // The object has to outlive the old scene, because the load's completion still needs it.
    world().DontDestroyOnLoad(&gameObject());
}

void LevelRestarter::Start() {
    world().time().timeScale = 0;
    LoadScreen* screen = LoadScreen::instance;
    if (!screen) {
        // Without a curtain there is nothing to wait for.
        engine::Log::Warning("[restart] no loading screen; restarting at once");
        OnClosedAnimFinished();
        return;
    }
    LoadScreen::PlayClose();
    // The callback may fire after this component is gone; a Ref then yields null where a captured
    // this would dangle.
    engine::Ref<LevelRestarter> self(this);
    screen->OnCloseAnimFinished = [self] {
        if (LevelRestarter* restarter = self.get())
            restarter->OnClosedAnimFinished();
    };
}

void LevelRestarter::OnClosedAnimFinished() {
    GameManager* manager = GameManager::Instance;
    std::shared_ptr<engine::AsyncOperation> load =
        manager ? manager->PlayLevel(manager->currentLevelDesc.get()) : nullptr;
    // Also reached without a GameManager. Game time must run again here, as Start stopped it.
    if (!load) {
        engine::Log::Error("[restart] the level could not be played again");
        world().time().timeScale = 1;
        world().Destroy(&gameObject());
        return;
    }
    engine::Ref<LevelRestarter> self(this);
    load->OnCompleted([self](engine::AsyncOperation&) {
        LoadScreen::PlayOpen();
        if (LevelRestarter* restarter = self.get())
            restarter->world().Destroy(&restarter->gameObject());
    });
}

} // namespace Vexa
