#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/level/EventBase.h"

namespace Vexa {

// Cracks a hull: random breakage stamps around a socket of the hull's object.
class HullDamageEvent : public EventBase {
    ENGINE_OBJECT(HullDamageEvent)
public:
    std::string socketName;
    // Carries the socket; the stamps are placed in its local space.
    engine::Ref<engine::GameObject> socketOwner;
    // Carries the Breakage that takes the stamps.
    engine::Ref<engine::GameObject> breakageOwner;
    float randomOffsetRadiusMin = 0;
    float randomOffsetRadiusMax = 0;
    // Stamps per trigger.
    int count = 1;

    void OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept) override;
};

} // namespace Vexa
