/*
 * Records the frame in which an event was last triggered and supplies the names used in event log
 * lines.
 */
#include "game/level/EventBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(EventBase, engine::Behaviour, r) {}

void EventBase::OnTriggered(float& /*t*/, engine::GameObject* /*gameObject*/,
                            const EventPoint* /*ept*/) {
    lastTriggeredFrame_ = static_cast<int>(world().time().frameCount);
}

std::string_view LogName(const engine::GameObject* object) {
    return object ? std::string_view(object->name()) : std::string_view();
}

// A component without an object also gives an empty name, through the null check in the other
// overload.
std::string_view LogName(const engine::Component* component) {
    return component ? LogName(component->gameObjectOrNull()) : std::string_view();
}

} // namespace Vexa
