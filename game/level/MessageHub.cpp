/*
 * Counts incoming message ids against the conditions of each respond and triggers its events when
 * all of them are met. OnMessage() works in two passes: the first updates counts and flags
 * everywhere, the second looks at the responds in turn, so one message can complete several. A
 * one-shot respond is then held back by its triggered flag, while a multi-respond has its
 * conditions reset and counts anew.
 */
#include "game/level/MessageHub.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/level/EventBase.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(MessageTriggerCondition, r) {
    r.Field("id", &MessageTriggerCondition::id);
    r.Field("count", &MessageTriggerCondition::count, engine::AtLeast(0).Warn());
    r.Field("triggeredCount", &MessageTriggerCondition::triggeredCount);
}

ENGINE_REFLECT_RECORD(MessageRespond, r) {
    r.Field("name", &MessageRespond::name);
    r.Field("commet", &MessageRespond::commet);
    r.Field("triggered", &MessageRespond::triggered);
    r.Field("multiRespond", &MessageRespond::multiRespond);
    r.Field("conditions", &MessageRespond::conditions);
    r.Field("events", &MessageRespond::events);
}

ENGINE_REFLECT(MessageHub, engine::Behaviour, r) {
    r.Field("messageResponses", &MessageHub::messageResponses);
}

void MessageTriggerCondition::Reset() {
    satiscified_ = false;
    triggeredCount = 0;
}

bool MessageRespond::IsAllConditionsChecked() const {
    return std::ranges::all_of(conditions, &MessageTriggerCondition::isSatiscified);
}

// Leaves `triggered` set; a multi-respond may fire again regardless of it.
bool MessageRespond::ResetAllConditions() {
    for (MessageTriggerCondition& condition : conditions)
        condition.Reset();
    return true;
}

// With count 2, the first matching message gives 1 >= 2, which is false, and the second gives 2 >=
// 2, which sets the flag. A count of 0 behaves like 1, as the flag is set only while a matching
// message is handled.
void MessageHub::OnMessage(std::string_view id, std::string_view /*param*/) {
    for (MessageRespond& respond : messageResponses)
        for (MessageTriggerCondition& condition : respond.conditions)
            if (condition.id == id && ++condition.triggeredCount >= condition.count)
                condition.Satiscified();

    // Events may kill this hub's object or clear the responds while they run: every index is
    // checked again after each event, and the hub itself through a handle.
    const engine::Ref<MessageHub> self(this);
    for (std::size_t i = 0; i < messageResponses.size(); ++i) {
        {
            MessageRespond& respond = messageResponses[i];
            // Not limited to responds waiting for this id: one without conditions passes on any
            // message.
            if (!respond.IsAllConditionsChecked())
                continue;
            if (respond.triggered && !respond.multiRespond)
                continue;
            // Set before the events run, so a message that an event sends back to this hub cannot
            // fire a one-shot respond again.
            respond.triggered = true;
        }
        for (std::size_t e = 0;
             i < messageResponses.size() && e < messageResponses[i].events.size(); ++e) {
            EventBase* event = messageResponses[i].events[e].get();
            if (!event)
                continue;
            // A hub has no path position to offer: `t` is a throwaway and the point is null, which
            // events must accept.
            float t = 0;
            event->OnTriggered(t, &gameObject(), nullptr);
            // Must come before the loop conditions, which read a member of this hub.
            if (!self)
                return;
        }
        if (i < messageResponses.size() && messageResponses[i].multiRespond)
            messageResponses[i].ResetAllConditions();
    }
}

void MessageHub::Start() {
    if (messageResponses.empty())
        engine::Log::Warning("[MessageHub] {0} has no responds: its messages trigger nothing",
                             gameObject().name());
}

void MessageHub::OnPooled() {
    throw std::logic_error("MessageHub.OnPooled is not implemented: a hub cannot be pooled");
}

void MessageHub::OnUnpooled() {
    throw std::logic_error("MessageHub.OnUnpooled is not implemented: a hub cannot be pooled");
}

} // namespace Vexa
