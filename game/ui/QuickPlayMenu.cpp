/*
 * Starts one level, on a key press or, in autoplay, once enough real time has passed since Start.
 * Update only decides when; Play makes the checks and hands the difficulty and the level to the
 * game manager.
 */
#include "game/ui/QuickPlayMenu.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"

namespace Vexa {

ENGINE_REFLECT(QuickPlayMenu, engine::Behaviour, r) {
    r.Field("level", &QuickPlayMenu::level)
        .Field("difficulty", &QuickPlayMenu::difficulty, engine::AtLeast(0).Warn())
        .Field("autoplayDelay", &QuickPlayMenu::autoplayDelay, engine::AtLeast(0).Warn());
}

void QuickPlayMenu::Start() {
    startedAt_ = world().time().realtimeSinceStartup;
    // Background synchronisation waits for the menu.
    if (GameManager::Instance)
        GameManager::Instance->isInLevel = false;
}

void QuickPlayMenu::Update() {
    if (playing_)
        return;
    const bool delayOver =
        autoplay && world().time().realtimeSinceStartup - startedAt_ >= autoplayDelay;
    if (engine::Input::anyKeyDown() || delayOver)
        Play();
}

bool QuickPlayMenu::Play() {
    GameManager* manager = GameManager::Instance;
    if (playing_ || !manager)
        return false;
    // A missing level leaves playing_ false, so the next key press tries again and logs again.
    if (!level) {
        engine::Log::Error("[menu] no level to play");
        return false;
    }
    playing_ = true;
    // The difficulty is set before PlayLevel so that it is already in place when the load begins.
    manager->currentLevelDifficulty = difficulty;
    return manager->PlayLevel(level.get()) != nullptr;
}

} // namespace Vexa
