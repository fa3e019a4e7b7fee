#include "game/core/LevelDirectStart.h"

#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"

namespace Vexa {

LevelDirectStart::State LevelDirectStart::Poll() {
    GameManager* manager = GameManager::Instance;
    if (state_ != State::Waiting || !manager || !manager->hasStarted())
        return state_;
    for (const auto& level : manager->levels) {
        if (!level || level->id != levelID_)
            continue;
        manager->currentLevelDifficulty = difficulty_;
        state_ = manager->PlayLevel(level.get()) ? State::Started : State::UnknownLevel;
        return state_;
    }
    engine::Log::Error("no level with the id '{0}'", levelID_);
    state_ = State::UnknownLevel;
    return state_;
}

} // namespace Vexa
