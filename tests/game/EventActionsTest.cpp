// The one-action events: switching objects and components, restarting weapon scripts, turning,
// firing through the first action listener, cracking a hull; and the shake hand-on of a
// weapon's charge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/effects/Breakage.h"
#include "game/level/ActionListenerBase.h"
#include "game/level/ComponentActivateEvent.h"
#include "game/level/EventPropagation.h"
#include "game/level/FiringEvent.h"
#include "game/level/HullDamageEvent.h"
#include "game/level/IActionListener.h"
#include "game/level/RotationControlEvent.h"
#include "game/level/WeaponControlEvent.h"
#include "game/level/WeaponEventListener.h"
#include "game/loadout/SocketContainer.h"
#include "game/movement/PositionNudge.h"
#include "game/movement/RotationControl.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponControl.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;
using engine::LogLevel;

// Stands in for a real weapon and writes down the requests it gets instead of shooting.
// FireForDuration is the call under test here; ShootProjectiles does nothing, so a volley leaves
// no trace in firedFor.
class ActionsTestWeapon : public WeaponBase {
    ENGINE_OBJECT(ActionsTestWeapon)
public:
    // Holds one entry per FireForDuration call, in call order, so a test can check both how often
    // the weapon was asked and for how long.
    std::vector<float> firedFor;
    void ShootProjectiles() override {}
    void FireForDuration(float duration) override { firedFor.push_back(duration); }
};
ENGINE_REFLECT(ActionsTestWeapon, WeaponBase, r) {}

// Starts mid-script, so a restart shows.
class ActionsTestControl : public WeaponControl {
    ENGINE_OBJECT(ActionsTestControl)
public:
    ActionsTestControl() {
        // These three values differ from what a restart leaves behind (-1, 0 and 0), so each field
        // shows on its own whether the restart reached it.
        currentAction_ = 2;
        currentActionTimespan_ = 1.5f;
        durationOfCurrentAction_ = 0.7f;
    }

protected:
    // Holds the mid-script state until an event restarts it.
    void Start() override {}
    // Has to stay empty: the restart test runs three steps before its trigger and afterwards
    // expects the untouched controls to hold exactly 2, 1.5 and 0.7.
    void FixedUpdate() override {}
};
ENGINE_REFLECT(ActionsTestControl, WeaponControl, r) {}

// Adds nothing to SocketContainer. The hull test puts two of these on one object and fills the
// second, to see that the lookup goes past an empty container.
class ActionsTestSockets : public SocketContainer {
    ENGINE_OBJECT(ActionsTestSockets)
};
ENGINE_REFLECT(ActionsTestSockets, engine::Component, r) {}

// Records the arguments of each AddRandomBreak call and breaks nothing, so the hull test can
// compare what the event worked out from the socket and its own settings.
class ActionsTestBreakage : public Breakage {
    ENGINE_OBJECT(ActionsTestBreakage)
public:
    struct Call {
        int count;
        // Kept as an address, not a copy, because the test asks whose transform was passed. It may
        // be compared only while the owning object lives.
        const engine::Transform* transform;
        glm::vec2 center;
        float minRadius;
        float maxRadius;
    };
    std::vector<Call> calls;
    void AddRandomBreak(int spawnCount, const engine::Transform& transform, glm::vec2 center,
                        float minRadius, float maxRadius) override {
        calls.push_back({spawnCount, &transform, center, minRadius, maxRadius});
    }
};
ENGINE_REFLECT(ActionsTestBreakage, engine::Behaviour, r) {}

// Is both a component and an IActionListener, so it can sit on an object beside ActionListenerBase
// and compete with it for being first. It keeps what it was told, in order, and fires no weapon.
class ActionsTestListener : public engine::Behaviour, public IActionListener {
    ENGINE_OBJECT(ActionsTestListener)
public:
    std::vector<engine::Component*> told;
    void OnEventTriggered(engine::Component* cmp) override { told.push_back(cmp); }
};
ENGINE_REFLECT(ActionsTestListener, engine::Behaviour, r) {}

// Gives each test a fresh world holding an object named Boss. Tests create their event with
// NewEvent, set its fields, fire it with Trigger and then look at the target objects or at the
// captured log.
class EventActionsTest : public ::testing::Test {
protected:
    // Creates a new object for each event, so the event never sits on the object it is triggered
    // with. The name matters where an event writes it to the log, as with "Crack" in the hull
    // test.
    template <class E> E* NewEvent(const char* name = "Event") {
        return tw->CreateGameObject(name)->template AddComponent<E>();
    }
    // A hub-style trigger on `object`.
    static void Trigger(EventBase& event, GameObject* object) {
        // OnTriggered takes the path distance by reference, so a variable is needed even though a
        // hub has no path. Whatever an event writes to it is dropped here. The null last argument
        // says that no event point was involved.
        float t = 0;
        event.OnTriggered(t, object, nullptr);
    }
    // Compares the level and the whole text, so spaces at the start, in the middle or at the end
    // of a message count. It is satisfied by one match and does not notice repeats; tests that
    // care about those also check the number of lines.
    bool Logged(LogLevel level, const std::string& line) {
        for (const engine::CapturedLine& entry : tw.log().Entries())
            if (entry.level == level && entry.text == line)
                return true;
        return false;
    }

    // Must be declared before boss: members are initialised in the order of their declaration, and
    // the initialiser of boss already creates an object in this world.
    engine::test::TestWorld tw;
    GameObject* boss = tw->CreateGameObject("Boss");
};

// Runs the event once per case on a new target that carries one component. The object and the
// component both start in the opposite state to the one asked for, so a switch shows, and so does
// a switch of the wrong one.
TEST_F(EventActionsTest, ComponentActivateSwitchesObjectsOrComponents) {
    struct Case {
        const char* name;
        bool forObject;
        // Copied to both activate and turnOn, so the event cannot pass by reading the setting that
        // belongs to the other mode unnoticed: forObject alone decides which of the two states may
        // change.
        bool flag; // activate or turnOn
        bool withTarget;
        const char* error; // null: none expected
    };
    // In the two "missing" cases the target exists but is not given to the event. The message for
    // the component names Boss, the object the event was triggered with, and its leading space is
    // part of the expected text.
    const Case cases[] = {
        {"activate object", true, true, true, nullptr},
        {"deactivate object", true, false, true, nullptr},
        {"object missing", true, true, false, "targetObject == null!!!"},
        {"enable component", false, true, true, nullptr},
        {"disable component", false, false, true, nullptr},
        {"component missing", false, true, false, " trigger on Boss targetComponent not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tw.log().Clear();
        GameObject* target = tw->CreateGameObject("Target");
        // For "deactivate object" the flag is false, so the object and its component start on;
        // afterwards the object must be off and the component still on.
        target->SetActive(!c.flag);
        auto* component = target->AddComponent<PositionNudge>();
        // Set directly because the component's own flag is checked separately from its object's.
        // In "enable component" it ends up enabled while the object around it is still inactive.
        component->SetEnabled(!c.flag);
        auto* event = NewEvent<ComponentActivateEvent>();
        event->forObject = c.forObject;
        event->activate = c.flag;
        event->turnOn = c.flag;
        if (c.withTarget) {
            event->targetObject = target;
            event->targetComponent = component;
        }
        Trigger(*event, boss);
        if (c.error) {
            EXPECT_TRUE(Logged(LogLevel::Error, c.error));
            // A reported error must leave both states as they were, not just write the message.
            EXPECT_EQ(target->activeSelf(), !c.flag);
            EXPECT_EQ(component->enabled(), !c.flag);
        } else {
            EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
            // Exactly one of the two states follows the flag. With forObject true and flag true
            // the object goes from inactive to active, and the component keeps its starting value
            // of false.
            EXPECT_EQ(target->activeSelf(), c.forObject ? c.flag : !c.flag);
            EXPECT_EQ(component->enabled(), c.forObject ? !c.flag : c.flag);
        }
    }
}

// Triggers the same event twice: on an object that has a RotationControl, which must be switched
// on and given the new angle and speed, and on one without it, which must lead to a warning.
TEST_F(EventActionsTest, RotationControlEventTurnsOrReports) {
    auto* event = NewEvent<RotationControlEvent>();
    event->targetRotation = 135;
    event->rotateSpeed = 90;
    auto* rotation = boss->AddComponent<RotationControl>();
    // Starts disabled and with a speed that is not a simple value, so the test sees that the event
    // itself turns on the component and makes 90 the value that Eval returns. Without this,
    // defaults could hide a missing step.
    rotation->SetEnabled(false);
    rotation->rotateSpeed.useSimpleValue = false;
    Trigger(*event, boss);
    EXPECT_TRUE(rotation->enabled());
    EXPECT_EQ(rotation->targetRotation, 135.0f);
    EXPECT_TRUE(rotation->rotateSpeed.useSimpleValue);
    EXPECT_EQ(rotation->rotateSpeed.Eval(), 90.0f);

    // The drone has no RotationControl. The message begins with its name followed by two spaces,
    // which Logged compares exactly.
    Trigger(*event, tw->CreateGameObject("Drone"));
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "Drone  no RotationControl component found ,can't apply "));
}

// Checks where the event looks for controllers and how the id filter narrows them. Each case
// builds a turret with two controllers and then checks both, so a restart that reaches too many
// shows as clearly as one that reaches too few.
TEST_F(EventActionsTest, WeaponControlEventRestartsTheChosenControllers) {
    struct Case {
        const char* name;
        bool ownerSet;
        // Empty lets both controllers through. "right" restarts one of them, and "middle" matches
        // neither, which must leave both scripts running as they were.
        const char* idFilter;
        // Which of the two controllers ("left", "right") restart.
        bool left;
        bool right;
    };
    const Case cases[] = {
        {"all on the triggered object", false, "", true, true},
        {"all on the owner", true, "", true, true},
        {"only the matching id", true, "right", false, true},
        {"no id matches", false, "middle", false, false},
    };
    // The event gets two copies of this action, so a restarted controller is told apart by a list
    // of 2 from an untouched one with a list of 0.
    WeaponAction fire;
    fire.action = WeaponActionType::fire;
    fire.duration = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* turret = tw->CreateGameObject("Turret");
        auto* left = turret->AddComponent<ActionsTestControl>();
        left->idString = "left";
        auto* right = turret->AddComponent<ActionsTestControl>();
        right->idString = "right";
        auto* event = NewEvent<WeaponControlEvent>();
        event->weaponActions = {fire, fire};
        // An untouched controller is expected to have loop set to true, so false here shows that
        // the event's setting arrived.
        event->loop = false;
        event->targetWeaponControlIdString = c.idFilter;
        if (c.ownerSet)
            event->weaponControlOwner = turret;
        // Time has to move on before the trigger. A restarted controller takes fixedTime as its
        // startTime and an untouched one keeps 0, and at time 0 the two would look alike.
        tw.Steps(3);
        // With an owner set the event is triggered on the boss, which has no controllers in this
        // test, so a restart on the turret can have come only through weaponControlOwner.
        Trigger(*event, c.ownerSet ? boss : turret);
        for (const auto* control : {left, right}) {
            const bool restarted = control == left ? c.left : c.right;
            SCOPED_TRACE(control->idString);
            EXPECT_EQ(control->weaponActions.size(), restarted ? 2u : 0u);
            EXPECT_EQ(control->loop, !restarted);
            // A restart leaves -1, not 0. Together with the zeroed times below, this tells a full
            // restart from one that merely swaps the action list.
            EXPECT_EQ(control->currentAction(), restarted ? -1 : 2);
            EXPECT_EQ(control->currentActionTimespan(), restarted ? 0.0f : 1.5f);
            EXPECT_EQ(control->durationOfCurrentAction(), restarted ? 0.0f : 0.7f);
            EXPECT_FLOAT_EQ(control->startTime(),
                            restarted ? static_cast<float>(tw->time().fixedTime) : 0.0f);
        }
    }
}

// An owner that was set but has since been destroyed must count as no owner, so the event falls
// back to the triggered object.
TEST_F(EventActionsTest, WeaponControlEventWithAGoneOwnerRestartsTheTriggeredObject) {
    GameObject* gone = tw->CreateGameObject("Gone");
    gone->AddComponent<ActionsTestControl>();
    auto* event = NewEvent<WeaponControlEvent>();
    event->weaponControlOwner = gone;
    event->weaponActions.resize(1);
    // Destroyed after the event was given the reference, so the event holds one that has gone
    // dead, which is not the same as one never set.
    tw->DestroyImmediate(gone);
    auto* own = boss->AddComponent<ActionsTestControl>();
    Trigger(*event, boss);
    EXPECT_EQ(own->weaponActions.size(), 1u);
    EXPECT_EQ(own->currentAction(), -1);

    // With neither an owner nor a triggered object there is nothing to restart.
    tw.log().Clear();
    // The log was cleared just before, so the count of 1 belongs to this trigger alone: one
    // warning and no access through the null object.
    Trigger(*event, nullptr);
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 1u);
}

// The order in which components are added decides who is told. The boss has ActionListenerBase
// before the recording listener, and the drone has them the other way round.
TEST_F(EventActionsTest, FiringEventTellsOnlyTheFirstListener) {
    // The first listener fires every weapon on its object; the second listener hears nothing.
    boss->AddComponent<ActionsTestWeapon>()->weaponName = "a";
    auto* listener = boss->AddComponent<ActionListenerBase>();
    auto* second = boss->AddComponent<ActionsTestListener>();
    // Added after the listeners, while weapon "a" was added before them, so the test also shows
    // that a weapon's place among the components does not matter to the firing.
    boss->AddComponent<ActionsTestWeapon>()->weaponName = "b";
    auto* event = NewEvent<FiringEvent>();
    event->firingDuration = 1.5f;
    // Names just one weapon, yet the loop below expects "b" to fire as well: the list does not
    // narrow what ActionListenerBase fires.
    event->weaponNames = "a";
    Trigger(*event, boss);
    EXPECT_TRUE(second->told.empty());
    // The expected vector has a single element of 1.5, so a weapon that fired twice fails as
    // surely as one that did not fire.
    for (auto* weapon : boss->GetComponents<ActionsTestWeapon>())
        EXPECT_EQ(weapon->firedFor, std::vector<float>{1.5f}) << weapon->weaponName;

    // Other events do not make the listener fire.
    listener->OnEventTriggered(NewEvent<RotationControlEvent>());
    // Still the one entry from the first trigger; an event of another type adds nothing.
    for (auto* weapon : boss->GetComponents<ActionsTestWeapon>())
        EXPECT_EQ(weapon->firedFor.size(), 1u);

    // With the recording listener first, it is the one told, with the event itself.
    GameObject* drone = tw->CreateGameObject("Drone");
    auto* first = drone->AddComponent<ActionsTestListener>();
    drone->AddComponent<ActionListenerBase>();
    auto* droneWeapon = drone->AddComponent<ActionsTestWeapon>();
    Trigger(*event, drone);
    // Compares addresses, so the listener must receive the event component that was triggered. The
    // drone's weapon stays silent because ActionListenerBase comes second there and is not told.
    EXPECT_EQ(first->told, std::vector<engine::Component*>{event});
    EXPECT_TRUE(droneWeapon->firedFor.empty());
}

// Goes through the ways the event can lack an owner or a socket, and one case where all is found.
// Log lines are part of the expected result, and a break may be asked for only when the socket
// exists.
TEST_F(EventActionsTest, HullDamageFindsTheSocketOrReports) {
    // The same summary, with its own names filled in, is also expected in the two cases where the
    // socket is not found: it is written even when no break follows. Without a breakage owner it
    // does not appear.
    const std::string applied =
        "[HullDamage] Crack apply damage 3 times breakageOwner:Hull socketOwner:Boss "
        "socketName:hullL bkComponent:Hull";
    struct Case {
        const char* name;
        bool breakageOwner;
        bool socketOwner;
        const char* socketName;
        // The complete set of lines the case may log. Each must be present, and the total is
        // compared as well, so an extra message fails the case.
        std::vector<std::pair<LogLevel, std::string>> lines;
        bool breaks;
    };
    // In "no socket owner" the event is still triggered on the boss, which does have hullL, and
    // the lookup must fail all the same: the triggered object does not replace the missing owner.
    // The summary then has an empty name after "socketOwner:".
    const Case cases[] = {
        {"no breakage owner",
         false,
         true,
         "hullL",
         {{LogLevel::Error, "breakageOwner is null"}},
         false},
        {"socket not on the owner",
         true,
         true,
         "hullR",
         {{LogLevel::Info,
           "[HullDamage] Crack apply damage 3 times breakageOwner:Hull socketOwner:Boss "
           "socketName:hullR bkComponent:Hull"},
          {LogLevel::Error, "[HullDamage] socket hullR not found"}},
         false},
        {"no socket owner",
         true,
         false,
         "hullL",
         {{LogLevel::Info,
           "[HullDamage] Crack apply damage 3 times breakageOwner:Hull socketOwner: "
           "socketName:hullL bkComponent:Hull"},
          {LogLevel::Error, "[HullDamage] socket hullL not found"}},
         false},
        {"socket found", true, true, "hullL", {{LogLevel::Info, applied}}, true},
    };
    GameObject* hull = tw->CreateGameObject("Hull");
    auto* breakage = hull->AddComponent<ActionsTestBreakage>();
    // This first container stays empty, and the socket goes into the second one, so a lookup that
    // gives up after one container fails the "socket found" case.
    boss->AddComponent<ActionsTestSockets>();
    auto* sockets = boss->AddComponent<ActionsTestSockets>();
    sockets->sockets.Set("hullL", Socket("hullL", {1.5f, -2, 0}, 0.5f, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the recorded calls are shared by all cases, so both are cleared before each
        // one; otherwise the counts below would include earlier results.
        tw.log().Clear();
        breakage->calls.clear();
        auto* event = NewEvent<HullDamageEvent>("Crack");
        event->count = 3;
        event->socketName = c.socketName;
        event->randomOffsetRadiusMin = 0.2f;
        event->randomOffsetRadiusMax = 0.6f;
        if (c.breakageOwner)
            event->breakageOwner = hull;
        if (c.socketOwner)
            event->socketOwner = boss;
        Trigger(*event, boss);
        for (const auto& [level, line] : c.lines)
            EXPECT_TRUE(Logged(level, line)) << line;
        EXPECT_EQ(tw.log().Lines().size(), c.lines.size());
        // Asserts instead of expecting, because calls[0] is read below and must exist.
        ASSERT_EQ(breakage->calls.size(), c.breaks ? 1u : 0u);
        if (!c.breaks)
            continue;
        const auto& call = breakage->calls[0];
        EXPECT_EQ(call.count, 3);
        // The transform is that of the socket owner, the boss, although the component that does
        // the breaking sits on the hull.
        EXPECT_EQ(call.transform, &boss->transform());
        // The centre is the x and y of the socket position (1.5, -2, 0); z is dropped.
        EXPECT_EQ(call.center, glm::vec2(1.5f, -2));
        EXPECT_EQ(call.minRadius, 0.2f);
        EXPECT_EQ(call.maxRadius, 0.6f);
    }
}

// Start and stop must reach each PositionNudge in the list, whatever else the list contains.
TEST_F(EventActionsTest, ChargingShakeIsHandedToEveryNudger) {
    auto* propagation = boss->AddComponent<EventPropagation>();
    GameObject* wingL = tw->CreateGameObject("WingL");
    GameObject* wingR = tw->CreateGameObject("WingR");
    GameObject* gone = tw->CreateGameObject("Gone");
    auto* nudgeL = wingL->AddComponent<PositionNudge>();
    auto* nudgeR = wingR->AddComponent<PositionNudge>();
    // The destroyed object and the one without a PositionNudge stand between the two wings, so
    // WingR is reached only if both are skipped and do not end the loop.
    propagation->sendEventToObjects = {wingL, gone, tw->CreateGameObject("Bare"), wingR};
    // Comes after the list is filled, to leave a dead reference in it when the shaking starts.
    tw->DestroyImmediate(gone);
    propagation->SendStartShaking();
    EXPECT_TRUE(nudgeL->shaking);
    EXPECT_TRUE(nudgeR->shaking);
    propagation->SendStopShaking();
    EXPECT_FALSE(nudgeL->shaking);
    EXPECT_FALSE(nudgeR->shaking);
}

// Fires twice, the second time halfway through the recoil, and expects the animation to begin
// again on layer 1 while layer 0 keeps resting.
TEST_F(EventActionsTest, EachShotRestartsTheBodyRecoilOnLayerOne) {
    engine::AnimatorController controller;
    // Both layers get the same states, so a recoil played on the wrong layer would work without
    // complaint and be caught by the check of layer 0.
    for (const char* layerName : {"Base", "Body"}) {
        engine::AnimatorLayer& layer = controller.layers.emplace_back();
        layer.name = layerName;
        layer.states.emplace_back().name = "Rest";
        // This reference is taken after Rest has been added, because a further emplace_back may
        // move the states and leave an earlier reference dangling.
        engine::AnimatorState& recoil = layer.states.emplace_back();
        recoil.name = "FighterBodyRecoil";
        recoil.duration = 0.4f;
    }
    controller.Prepare();
    // The listener either shares an object with the animator and has no animator named, or sits on
    // another object and is told which one to use.
    for (const bool ownAnimator : {true, false}) {
        SCOPED_TRACE(ownAnimator ? "the object's animator" : "the named animator");
        GameObject* body = tw->CreateGameObject("Body");
        auto* animator = body->AddComponent<engine::Animator>();
        animator->SetController(&controller);
        GameObject* holder = ownAnimator ? body : tw->CreateGameObject("Listener");
        auto* listener = holder->AddComponent<WeaponEventListener>();
        if (!ownAnimator)
            listener->animator = animator;

        listener->OnShootProjectiles();
        // 0.2 seconds of a 0.4 second state give a normalized time of 0.5, so the return to 0
        // after the second shot is a real restart.
        animator->Advance(0.2f);
        EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(1).normalizedTime, 0.5f);
        listener->OnShootProjectiles();
        EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("FighterBodyRecoil"));
        EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(1).normalizedTime, 0.0f);
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Rest"));
    }
}

} // namespace
} // namespace Vexa
