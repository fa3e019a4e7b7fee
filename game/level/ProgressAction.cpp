#include "game/level/ProgressAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/level/LevelInfo.h"

namespace Vexa {

ENGINE_REFLECT(ProgressAction, engine::Behaviour, r) {
    r.Field("actionType", &ProgressAction::actionType)
        .Field("triggerProgress", &ProgressAction::triggerProgress);
}

void ProgressAction::FixedUpdate() {
    // Looked up without making a level: a stray level object would save the game on removal.
    const LevelInfo* info = LevelInfo::Find();
    if (!info || info->progress < triggerProgress)
        return;
    switch (actionType) {
    case ProgressActionType::patDead:
        if (auto* gameplay = gameObject().GetComponent<GamePlayObjectBase>())
            gameplay->Dead(DeadCause_endOfLife);
        else
            world().Destroy(&gameObject());
        break;
    }
    world().Destroy(this);
}

} // namespace Vexa
