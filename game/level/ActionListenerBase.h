#pragma once

#include "engine/core/Behaviour.h"
#include "game/level/IActionListener.h"

namespace Vexa {

// Fires every weapon on its own object when a firing event reaches it; other events are ignored.
class ActionListenerBase : public engine::Behaviour, public IActionListener {
    ENGINE_OBJECT(ActionListenerBase)
public:
    // Every weapon here fires for the event's duration; its weapon names are not read.
    void OnEventTriggered(engine::Component* cmp) override;
};

} // namespace Vexa
