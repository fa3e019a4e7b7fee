#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/combat/IDeadAware.h"

namespace Vexa {

// Where one message id goes when its messenger's object dies.
struct MessageRoute {
    ENGINE_RECORD(MessageRoute)
public:
    // Send to every hub in the loaded scenes.
    bool boradcast = false;
    // Otherwise, to the hubs on this object.
    engine::Ref<engine::GameObject> target;
    std::string id;
    // Carried along; hubs do not read it.
    std::string param;
};

// Sends message ids to message hubs when its object dies, whatever the cause.
class Messenger : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(Messenger)
public:
    std::vector<MessageRoute> messagesOnDead;

    void OnDead(DeadCause cause) override;
};

} // namespace Vexa
