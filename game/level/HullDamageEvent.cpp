/*
 * Looks up a named socket on one object and has the Breakage of another add random breaks around
 * it. Both objects come from the event's own references, so the triggering object and the path
 * position are only handed to the base call.
 */
#include "game/level/HullDamageEvent.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/effects/Breakage.h"
#include "game/loadout/SocketContainer.h"

namespace Vexa {

ENGINE_REFLECT(HullDamageEvent, EventBase, r) {
    r.Field("socketName", &HullDamageEvent::socketName);
    r.Field("socketOwner", &HullDamageEvent::socketOwner);
    r.Field("breakageOwner", &HullDamageEvent::breakageOwner);
    r.Field("randomOffsetRadiusMin", &HullDamageEvent::randomOffsetRadiusMin,
            engine::AtLeast(0).Warn());
    r.Field("randomOffsetRadiusMax", &HullDamageEvent::randomOffsetRadiusMax,
            engine::AtLeast(0).Warn());
    r.Field("count", &HullDamageEvent::count, engine::AtLeast(0).Warn());
}

void HullDamageEvent::OnTriggered(float& t, engine::GameObject* gameObject, const EventPoint* ept) {
    EventBase::OnTriggered(t, gameObject, ept);
    engine::GameObject* breakageObject = breakageOwner.get();
    if (!breakageObject) {
        engine::Log::Error("breakageOwner is null");
        return;
    }
    // May be null: the log line and the socket lookup still run, so a wrong socket name is
    // reported even then, and the stamps are skipped at the end.
    auto* breakage = breakageObject->GetComponent<Breakage>();
    engine::GameObject* host = socketOwner.get();
    engine::Log::Info("[HullDamage] {0} apply damage {1} times breakageOwner:{2} socketOwner:{3} "
                      "socketName:{4} bkComponent:{5}",
                      LogName(this), count, LogName(breakageObject), LogName(host), socketName,
                      LogName(breakage));
    // A missing socket owner has no socket of that name either.
    const Socket* socket = SocketContainer::GetSocket(host, socketName);
    // This check also covers host, which is dereferenced below without a null test of its own.
    if (!socket) {
        engine::Log::Error("[HullDamage] socket {0} not found", socketName);
        return;
    }
    // Only the socket's x and y are passed; the host's transform goes along because they are local
    // to it.
    if (breakage)
        breakage->AddRandomBreak(count, host->transform(),
                                 glm::vec2(socket->position.x, socket->position.y),
                                 randomOffsetRadiusMin, randomOffsetRadiusMax);
}

} // namespace Vexa
