/*
 * When triggered, finds the object tagged Player and calls OnAllEnemyKilled on its fighter. It
 * counts no enemies itself: whatever triggers the event decides when that moment has come.
 */
#include "game/level/AllEnemyKilledFlag.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/combat/FighterBase.h"

namespace Vexa {

ENGINE_REFLECT(AllEnemyKilledFlag, EventBase, r) {}

void AllEnemyKilledFlag::OnTriggered(float& t, engine::GameObject* gameObject,
                                     const EventPoint* ept) {
    EventBase::OnTriggered(t, gameObject, ept);
    engine::GameObject* player = world().FindWithTag("Player");
    // A missing player and a player without a FighterBase end in the same warning.
    auto* fighter = player ? player->GetComponent<FighterBase>() : nullptr;
    if (!fighter) {
        engine::Log::Warning("[AllEnemyKilledFlag] {0}: no fighter to tell", LogName(this));
        return;
    }
    fighter->OnAllEnemyKilled();
}

} // namespace Vexa
