#pragma once

#include "game/level/EventBase.h"

namespace Vexa {

// Tells the player's fighter that every enemy is dead.
class AllEnemyKilledFlag : public EventBase {
    ENGINE_OBJECT(AllEnemyKilledFlag)
public:
    void OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept) override;
};

} // namespace Vexa
