// Message hubs and messengers: counting ids against the conditions of each respond, firing
// once or again, delivery by broadcast or to a target, and dispatches whose events kill the hub
// or empty it on the way.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/level/EventBase.h"
#include "game/level/MessageHub.h"
#include "game/level/Messenger.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Counts its triggers and keeps what the last one was given; `action` runs inside a trigger.
class HubProbeEvent : public EventBase {
    ENGINE_OBJECT(HubProbeEvent)
public:
    int triggers = 0;
    float t = -1;
    GameObject* object = nullptr;
    const EventPoint* point = nullptr;
    std::function<void()> action;

    // The probe records its arguments before it runs `action`, because `action` may destroy the
    // hub or send it another message; the counters are then already correct when the test reads
    // them. An empty `action` is skipped, since calling an empty std::function throws.
    void OnTriggered(float& pos, GameObject* gameObject, const EventPoint* ept) override {
        EventBase::OnTriggered(pos, gameObject, ept);
        ++triggers;
        t = pos;
        object = gameObject;
        point = ept;
        if (action)
            action();
    }
};
ENGINE_REFLECT(HubProbeEvent, EventBase, r) {}

struct Awaited {
    std::string id;
    int count;
};

// Builds a respond by value from id and count pairs. An empty `awaited` list gives a respond with
// no conditions, which the tests below use for one that any message fires. The probes are passed
// as plain pointers, so they must outlive the dispatch.
MessageRespond Respond(std::vector<Awaited> awaited, std::vector<HubProbeEvent*> events,
                       bool multiRespond = false) {
    MessageRespond respond;
    respond.multiRespond = multiRespond;
    for (const Awaited& a : awaited) {
        // The reference is filled in before the next emplace_back, which may move the vector's
        // storage and leave it dangling.
        MessageTriggerCondition& condition = respond.conditions.emplace_back();
        condition.id = a.id;
        condition.count = a.count;
    }
    for (HubProbeEvent* event : events)
        respond.events.emplace_back(event);
    return respond;
}

class MessageHubTest : public ::testing::Test {
protected:
    // Probes share one object that carries no hub, so a test can destroy a hub's object and still
    // read the trigger counts afterwards.
    HubProbeEvent* NewEvent() { return events_->AddComponent<HubProbeEvent>(); }
    // `name` is used only when a new object is created. Passing `on` adds the hub to an existing
    // object instead, which is how one object gets two hubs.
    MessageHub* NewHub(const char* name = "Hub", GameObject* on = nullptr) {
        GameObject* object = on ? on : tw->CreateGameObject(name);
        return object->AddComponent<MessageHub>();
    }

    // Must stay declared above `events_`: members are initialised in declaration order, and the
    // initialiser of `events_` already creates an object through `tw`.
    engine::test::TestWorld tw;

private:
    GameObject* events_ = tw->CreateGameObject("Events");
};

TEST_F(MessageHubTest, RespondFiresWhenEveryConditionIsMet) {
    // One respond waiting for "a" twice and "b" once.
    struct Case {
        const char* name;
        bool multiRespond;
        std::vector<std::string> messages;
        int fires;
    };
    // In the first multi row, a, a, b completes one set and b, a, a completes another in a
    // different order, giving 2. In the last row the set is followed only by a, b, which leaves
    // "a" at 1 of 2, so the count stays at 1.
    const Case cases[] = {
        {"in order", false, {"a", "a", "b"}, 1},
        {"b first", false, {"b", "a", "a"}, 1},
        {"b between", false, {"a", "b", "a"}, 1},
        {"one a short", false, {"a", "b"}, 0},
        {"other ids do not count", false, {"a", "c", "b", "c"}, 0},
        {"one-shot fires once", false, {"a", "a", "b", "a", "a", "b"}, 1},
        {"multi fires again after a full set", true, {"a", "a", "b", "b", "a", "a"}, 2},
        {"multi starts counting afresh", true, {"a", "a", "b", "a", "b"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HubProbeEvent* event = NewEvent();
        MessageHub* hub = NewHub();
        hub->messageResponses.push_back(Respond({{"a", 2}, {"b", 1}}, {event}, c.multiRespond));
        for (const std::string& id : c.messages)
            hub->OnMessage(id, "");
        EXPECT_EQ(event->triggers, c.fires);
        // The flag is expected to stay set after a multi respond has fired too, even though its
        // conditions start counting again.
        EXPECT_EQ(hub->messageResponses[0].triggered, c.fires > 0);
    }
}

TEST_F(MessageHubTest, RespondWithoutConditionsFiresOnAnyId) {
    // With no conditions to wait for, each of the two messages is enough by itself: the multi
    // respond fires 2 times, the one-shot only on the first.
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi" : "one-shot");
        HubProbeEvent* event = NewEvent();
        MessageHub* hub = NewHub();
        hub->messageResponses.push_back(Respond({}, {event}, multi));
        hub->OnMessage("anything", "");
        hub->OnMessage("else", "");
        EXPECT_EQ(event->triggers, multi ? 2 : 1);
    }
}

TEST_F(MessageHubTest, EventsGetAScratchPositionTheHubsObjectAndNoPoint) {
    HubProbeEvent* first = NewEvent();
    HubProbeEvent* second = NewEvent();
    int order = 0;
    int firstAt = 0;
    int secondAt = 0;
    // The shared counter is raised as each event runs, so the values 1 and 2 prove that events
    // fire in list order and not merely that both fired.
    first->action = [&] { firstAt = ++order; };
    second->action = [&] { secondAt = ++order; };
    MessageHub* hub = NewHub("BossHub");
    hub->messageResponses.push_back(Respond({{"core", 1}}, {first, second}));
    // The world steps before the message and not after it, because the last check compares the
    // event's frame stamp with the current frame count, and both must belong to the same frame.
    tw.Step();
    hub->OnMessage("core", "ignored");

    EXPECT_EQ(firstAt, 1);
    EXPECT_EQ(secondAt, 2);
    // The probe starts with `t` at -1, so reading 0 shows that the hub really passed a position.
    EXPECT_EQ(first->t, 0.0f);
    EXPECT_EQ(first->object, &hub->gameObject());
    EXPECT_EQ(first->point, nullptr);
    EXPECT_EQ(first->lastTriggeredFrame(), tw->time().frameCount);
}

TEST_F(MessageHubTest, ResetAndChecksOfConditions) {
    MessageRespond respond = Respond({{"a", 1}, {"b", 3}}, {});
    respond.conditions[0].Satiscified();
    // Sets the count to 2 of 3 by hand, so the respond is still incomplete at the next check and a
    // single further call completes it.
    respond.conditions[1].triggeredCount = 2;
    EXPECT_FALSE(respond.IsAllConditionsChecked());
    respond.conditions[1].Satiscified();
    EXPECT_TRUE(respond.IsAllConditionsChecked());
    EXPECT_TRUE(respond.ResetAllConditions());
    for (const MessageTriggerCondition& condition : respond.conditions) {
        EXPECT_FALSE(condition.isSatiscified());
        EXPECT_EQ(condition.triggeredCount, 0);
    }
}

// An event of the first respond does something drastic; what runs afterwards must be safe and
// sensible.
TEST_F(MessageHubTest, EventsThatKillOrEmptyTheHubMidDispatch) {
    struct Case {
        const char* name;
        std::function<void(engine::World&, MessageHub&)> action;
        // Whether the rest of the dispatch still runs.
        bool restRuns;
    };
    // Deferred destruction leaves the hub alive until the dispatch is over, so the rest still
    // runs. The last row keeps a list of one respond but without events, so a loop that trusted
    // its old position in the event list would read past the end.
    const Case cases[] = {
        {"hub object destroyed at once",
         [](engine::World& w, MessageHub& hub) { w.DestroyImmediate(&hub.gameObject()); }, false},
        {"hub component destroyed at once",
         [](engine::World& w, MessageHub& hub) { w.DestroyImmediate(&hub); }, false},
        {"hub object destroyed at the frame's end",
         [](engine::World& w, MessageHub& hub) { w.Destroy(&hub.gameObject()); }, true},
        {"responders cleared", [](engine::World&, MessageHub& hub) { hub.ClearResponders(); },
         false},
        {"responders replaced by one without events",
         [](engine::World&, MessageHub& hub) { hub.messageResponses.assign(1, MessageRespond()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HubProbeEvent* drastic = NewEvent();
        HubProbeEvent* sameRespond = NewEvent();
        HubProbeEvent* nextRespond = NewEvent();
        MessageHub* hub = NewHub();
        // The first respond holds the drastic event and a neighbour, the second one more event, so
        // the checks cover both stopping within a respond and stopping between responds.
        hub->messageResponses.push_back(Respond({}, {drastic, sameRespond}, true));
        hub->messageResponses.push_back(Respond({}, {nextRespond}));
        // `hub` is captured as a pointer copy, while the row and the world are captured by
        // reference; these outlive the call to OnMessage, the only place the action runs.
        drastic->action = [&, hub] { c.action(tw.world(), *hub); };
        hub->OnMessage("go", "");
        EXPECT_EQ(drastic->triggers, 1);
        EXPECT_EQ(sameRespond->triggers, c.restRuns ? 1 : 0);
        EXPECT_EQ(nextRespond->triggers, c.restRuns ? 1 : 0);
        // Gives the deferred destruction a frame to complete before the next row builds its own
        // hub.
        tw.Step();
    }
}

TEST_F(MessageHubTest, AMessageSentFromInsideADispatchDoesNotFireAOneShotTwice) {
    HubProbeEvent* event = NewEvent();
    MessageHub* hub = NewHub();
    hub->messageResponses.push_back(Respond({{"a", 1}}, {event}));
    // The nested "a" arrives while the event is still running. The respond therefore has to count
    // as triggered before its events are called; if it were marked only afterwards, the event
    // could call itself again without end.
    event->action = [hub] { hub->OnMessage("a", ""); };
    hub->OnMessage("a", "");
    EXPECT_EQ(event->triggers, 1);
}

TEST_F(MessageHubTest, AHubWithoutRespondsIsReportedAndIgnoresMessages) {
    MessageHub* hub = NewHub("Empty");
    // The report is expected in the log once a frame has run, and it carries the object's name,
    // here "Empty".
    tw.Frame();
    EXPECT_TRUE(
        tw.log().Contains("[MessageHub] Empty has no responds: its messages trigger nothing"));
    hub->OnMessage("anything", "");
    EXPECT_TRUE(hub->messageResponses.empty());
}

TEST_F(MessageHubTest, PoolCallbacksRefuse) {
    MessageHub* hub = NewHub();
    EXPECT_THROW(hub->OnPooled(), std::logic_error);
    EXPECT_THROW(hub->OnUnpooled(), std::logic_error);
}

// Three hub objects, one of them in a second loaded scene, and a messenger whose routes are set
// per case.
TEST_F(MessageHubTest, MessengerRoutesReachBroadcastOrTargetedHubs) {
    struct Route {
        bool broadcast;
        int target; // index into the hub objects, -1 for none
        const char* id;
    };
    struct Case {
        const char* name;
        std::vector<Route> routes;
        std::vector<int> fires; // per hub object: hubs there that fired
    };
    // The middle object carries two hubs, hence the 2 in its column. In the two-broadcast row each
    // hub waits for both "boss" and "core", so it fires once, on the second message, and not once
    // per route.
    const Case cases[] = {
        {"broadcast reaches every hub", {{true, -1, "boss"}}, {1, 2, 1}},
        {"targeted reaches only its target's hubs", {{false, 1, "boss"}}, {0, 2, 0}},
        {"neither broadcast nor target sends nothing", {{false, -1, "boss"}}, {0, 0, 0}},
        {"two broadcasts in one death", {{true, -1, "boss"}, {true, -1, "core"}}, {1, 2, 1}},
        {"a wrong id fires nothing", {{true, -1, "other"}}, {0, 0, 0}},
    };
    engine::Scene* other = tw->CreateScene("Other");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> objects;
        std::vector<std::vector<HubProbeEvent*>> events(3);
        for (int i = 0; i < 3; ++i) {
            GameObject* object = tw->CreateGameObject("HubObject");
            // The third object lives in another scene, so its 1 in the broadcast rows shows that a
            // broadcast crosses scenes.
            if (i == 2)
                tw->MoveGameObjectToScene(object, other);
            objects.push_back(object);
            for (int h = 0; h < (i == 1 ? 2 : 1); ++h) {
                HubProbeEvent* event = NewEvent();
                events[i].push_back(event);
                // The two-route case needs both ids; the others need "boss" only.
                std::vector<Awaited> awaited{{"boss", 1}};
                if (c.routes.size() == 2)
                    awaited.push_back({"core", 1});
                NewHub("", object)->messageResponses.push_back(Respond(awaited, {event}));
            }
        }
        Messenger* messenger = tw->CreateGameObject("Boss")->AddComponent<Messenger>();
        for (const Route& r : c.routes) {
            MessageRoute& route = messenger->messagesOnDead.emplace_back();
            route.boradcast = r.broadcast;
            // With -1 the route keeps its default target, which together with a false broadcast
            // flag is the row that sends nothing.
            if (r.target >= 0)
                route.target = objects[r.target];
            route.id = r.id;
        }
        messenger->OnDead(DeadCause::killed);
        for (int i = 0; i < 3; ++i) {
            int fired = 0;
            for (HubProbeEvent* event : events[i])
                fired += event->triggers;
            EXPECT_EQ(fired, c.fires[i]) << "hub object " << i;
        }
        // The row's hubs are removed here so that the next row's broadcasts do not reach them as
        // well.
        for (GameObject* object : objects)
            tw->DestroyImmediate(object);
        tw->DestroyImmediate(&messenger->gameObject());
    }
}

// Relies on the broadcast reaching the first object's hub before the second's: `late` can only
// stay at 0 if its hub is destroyed before its turn. The sender must then notice that a hub it was
// about to call is gone.
TEST_F(MessageHubTest, AHubKilledByAnEarlierHubsEventIsSkipped) {
    GameObject* first = tw->CreateGameObject("First");
    GameObject* second = tw->CreateGameObject("Second");
    HubProbeEvent* killer = NewEvent();
    HubProbeEvent* late = NewEvent();
    NewHub("", first)->messageResponses.push_back(Respond({}, {killer}));
    NewHub("", second)->messageResponses.push_back(Respond({}, {late}));
    killer->action = [&] { tw->DestroyImmediate(second); };
    Messenger* messenger = tw->CreateGameObject("Boss")->AddComponent<Messenger>();
    // The route's id is left at its default, which is enough because neither respond has
    // conditions.
    messenger->messagesOnDead.emplace_back().boradcast = true;
    messenger->OnDead(DeadCause::endOfLife);
    EXPECT_EQ(killer->triggers, 1);
    EXPECT_EQ(late->triggers, 0);
}

} // namespace
} // namespace Vexa
