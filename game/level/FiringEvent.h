#pragma once

#include <string>

#include "game/level/EventBase.h"

namespace Vexa {

// Makes the triggered object fire for a while: it hands itself to the first action listener
// among the object's components, and only that one decides what fires.
class FiringEvent : public EventBase {
    ENGINE_OBJECT(FiringEvent)
public:
    // Seconds.
    float firingDuration = 0;
    // Comma-separated weapon names; empty means every weapon.
    std::string weaponNames;

    void OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept) override;
};

} // namespace Vexa
