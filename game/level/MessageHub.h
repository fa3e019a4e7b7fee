#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/pool/IPoolAware.h"

namespace Vexa {

class EventBase;

// One message id a respond waits for, and how many of it.
struct MessageTriggerCondition {
    ENGINE_RECORD(MessageTriggerCondition)
public:
    std::string id;
    int count = 1;
    // Received so far.
    int triggeredCount = 0;

    void Satiscified() { satiscified_ = true; }
    bool isSatiscified() const { return satiscified_; }
    // Clears the flag and the count.
    void Reset();

private:
    bool satiscified_ = false;
};

// Events to trigger once every condition is met.
struct MessageRespond {
    ENGINE_RECORD(MessageRespond)
public:
    std::string name;
    // A designer's note.
    std::string commet;
    // Has fired.
    bool triggered = false;
    // May fire again after a new full set of messages.
    bool multiRespond = false;
    std::vector<MessageTriggerCondition> conditions;
    std::vector<engine::Ref<EventBase>> events;

    // A respond without conditions counts as satisfied.
    bool IsAllConditionsChecked() const;
    bool ResetAllConditions();
};

// Receives message ids and fires the responds whose conditions they complete. Hubs never sit on
// pooled objects: the pool callbacks refuse.
class MessageHub : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(MessageHub)
public:
    std::vector<MessageRespond> messageResponses;

    // Counts the id in every condition waiting for it, then fires, in list order, every respond
    // whose conditions are all met (once, or again for a multi-respond). `param` is not read.
    void OnMessage(std::string_view id, std::string_view param);
    void ClearResponders() { messageResponses.clear(); }

    // Both throw std::logic_error.
    void OnPooled() override;
    void OnUnpooled() override;

private:
    // A hub placed without responds is a level-data slip: say so once.
    void Start() override;
};

} // namespace Vexa
