#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

class LevelInfo;

// While it exists, the level carries its pending enemies along and moves its end up by the
// progress made meanwhile. It counts itself in when first enabled and out on removal.
class LevelProgressDelay : public engine::Behaviour {
    ENGINE_OBJECT(LevelProgressDelay)

    void OnEnable() override;
    void OnDestroy() override;

    // The level it counted itself into: only that one is counted out again, and only once.
    engine::Ref<LevelInfo> countedIn_;
    bool enabledOnce_ = false;
};

} // namespace Vexa
