#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

// Passes a weapon's charging shake on to other objects' position nudgers.
class EventPropagation : public engine::Behaviour {
    ENGINE_OBJECT(EventPropagation)
public:
    std::vector<engine::Ref<engine::GameObject>> sendEventToObjects;
    // Template data; the shake is passed on whatever it says.
    bool sendShaking = false;

    // Called by a weapon when its charging effect starts and stops.
    void SendStartShaking() { SetShaking(true); }
    void SendStopShaking() { SetShaking(false); }

private:
    void SetShaking(bool shaking);
};

} // namespace Vexa
