#include "game/level/LevelProgressDelay.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/level/LevelInfo.h"

namespace Vexa {

ENGINE_REFLECT(LevelProgressDelay, engine::Behaviour, r) {}

void LevelProgressDelay::OnEnable() {
    if (enabledOnce_)
        return;
    enabledOnce_ = true;
    LevelInfo* info = LevelInfo::Instance();
    if (!info)
        return;
    ++info->DelayProgress;
    countedIn_ = info;
    engine::Log::Info("LevelDelay Start: {0} {1} ", info->DelayProgress, gameObject().name());
}

void LevelProgressDelay::OnDestroy() {
    // Never makes a level on the way out: a level that has gone needs no counting out.
    LevelInfo* info = countedIn_.get();
    if (!info || info != LevelInfo::Find())
        return;
    countedIn_ = nullptr;
    --info->DelayProgress;
    engine::Log::Info("LevelDelay End: {0} , {1} ", info->DelayProgress, gameObject().name());
}

} // namespace Vexa
