/*
 * Waits for the game manager's start, then looks up the requested level and asks the manager to
 * play it. The first attempt settles the state, and later polls only return it.
 */
#include "game/core/LevelDirectStart.h"

#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"

namespace Vexa {

LevelDirectStart::State LevelDirectStart::Poll() {
    GameManager* manager = GameManager::Instance;
    if (state_ != State::Waiting || !manager || !manager->hasStarted())
        return state_;
    const auto find = [manager](auto matches) -> LevelDesc* {
        for (const auto& level : manager->levels)
            if (level && matches(*level))
                return level.get();
        return nullptr;
    };
    // By id first, so an id always wins over another level's scene name.
    LevelDesc* chosen = find([this](const LevelDesc& l) { return l.id == levelID_; });
    if (!chosen)
        chosen = find([this](const LevelDesc& l) { return l.levelName == levelID_; });
    if (!chosen) {
        engine::Log::Error("no level with the id or scene name '{0}'", levelID_);
        state_ = State::UnknownLevel;
        return state_;
    }
    // Set before PlayLevel so the level starts with this difficulty.
    manager->currentLevelDifficulty = difficulty_;
    // PlayLevel also returns null while another load is pending; that too ends as UnknownLevel,
    // with no retry.
    state_ = manager->PlayLevel(chosen) ? State::Started : State::UnknownLevel;
    return state_;
}

} // namespace Vexa
