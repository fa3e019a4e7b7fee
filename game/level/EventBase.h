#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace Vexa {

struct EventPoint;

// One scripted action of a level. A path follower triggers it when it passes a path point that
// lists it (with its own position on the path, which the event may rewrite, and the point); a
// message hub triggers it with a scratch position of 0, the hub's own object and no point.
class EventBase : public engine::Behaviour {
    ENGINE_OBJECT(EventBase)
public:
    // Every override records the frame first by calling this base version.
    virtual void OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept);

    int lastTriggeredFrame() const { return lastTriggeredFrame_; }

private:
    int lastTriggeredFrame_ = -1;
};

// How the event log lines show an object: a scene object or a component by the object's name,
// none as "".
std::string_view LogName(const engine::GameObject* object);
std::string_view LogName(const engine::Component* component);

} // namespace Vexa
