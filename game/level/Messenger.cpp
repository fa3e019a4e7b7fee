#include "game/level/Messenger.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/level/MessageHub.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(MessageRoute, r) {
    r.Field("boradcast", &MessageRoute::boradcast);
    r.Field("target", &MessageRoute::target);
    r.Field("id", &MessageRoute::id);
    r.Field("param", &MessageRoute::param);
}

ENGINE_REFLECT(Messenger, engine::Behaviour, r) {
    r.Field("messagesOnDead", &Messenger::messagesOnDead);
}

namespace {

// Hubs are held by handle: a message may kill a hub's object or this messenger on the way.
void Deliver(const std::vector<engine::Ref<MessageHub>>& hubs, const MessageRoute& route) {
    for (const engine::Ref<MessageHub>& hub : hubs)
        if (MessageHub* live = hub.get())
            live->OnMessage(route.id, route.param);
}

} // namespace

void Messenger::OnDead(DeadCause /*cause*/) {
    std::vector<engine::Ref<MessageHub>> everyHub;
    bool everyHubFound = false;
    std::vector<engine::Ref<MessageHub>> targetHubs;
    std::vector<MessageHub*> found;
    // A copy, and no member is touched after the first delivery: what the hubs' events do may
    // change or remove this messenger.
    const std::vector<MessageRoute> routes = messagesOnDead;
    engine::World& w = world();
    for (const MessageRoute& route : routes) {
        if (route.boradcast) {
            if (!everyHubFound) {
                found.clear();
                w.FindObjectsOfType(found);
                everyHub.assign(found.begin(), found.end());
                everyHubFound = true;
            }
            Deliver(everyHub, route);
        } else if (engine::GameObject* target = route.target.get()) {
            found.clear();
            target->GetComponents(found);
            targetHubs.assign(found.begin(), found.end());
            Deliver(targetHubs, route);
        }
    }
}

} // namespace Vexa
