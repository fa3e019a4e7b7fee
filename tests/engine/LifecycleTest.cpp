// The lifecycle contract of objects, components and scenes, hook by hook.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DataError.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "tests/support/Journal.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Records every hook as "<object>.<hook>"; `action` lets a test act inside a hook.
class LifeProbe : public Behaviour {
    ENGINE_OBJECT(LifeProbe)
public:
    // Called after the hook's own line is written, so whatever it sets off appears behind that
    // line in the journal.
    std::function<void(LifeProbe&, std::string_view)> action;
    int fixedUpdates = 0;
    int updates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        // Counted before Note, here and in Update, so a call still counts when the action throws.
        // The exception test relies on this.
        ++fixedUpdates;
        Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    void Note(std::string_view hook) {
        // The name is read at the time of the call, so hooks of a copy are written as
        // "Root(Clone).Awake" and can be told from those of its template.
        Journal().push_back(gameObject().name() + "." + std::string(hook));
        // Calling an empty std::function throws, and most probes have no action set.
        if (action)
            action(*this, hook);
    }
};
ENGINE_REFLECT(LifeProbe, Behaviour, r) {}

class EarlyProbe : public LifeProbe {
    ENGINE_OBJECT(EarlyProbe)
};
ENGINE_REFLECT(EarlyProbe, LifeProbe, r) {
    // Lower numbers run first: -10 puts this type ahead of the plain probes, and the 10 of
    // LateProbe puts that one behind them, whenever they were created.
    r.ExecutionOrder(-10);
}

class LateProbe : public LifeProbe {
    ENGINE_OBJECT(LateProbe)
};
ENGINE_REFLECT(LateProbe, LifeProbe, r) {
    r.ExecutionOrder(10);
}

// Only Awake and Update: used to check that types without FixedUpdate are not dispatched it.
class UpdateOnly : public Behaviour {
    ENGINE_OBJECT(UpdateOnly)
public:
    void Update() override { Journal().push_back(gameObject().name() + ".Update"); }
};
ENGINE_REFLECT(UpdateOnly, Behaviour, r) {}

// Only FixedUpdate: switching it on and off calls no hook (the quick path of activation).
class QuietMover : public Behaviour {
    ENGINE_OBJECT(QuietMover)
public:
    // A plain callable and not an engine hook, so a test can act inside FixedUpdate while the type
    // still overrides nothing that activation would call.
    std::function<void()> action;
    void FixedUpdate() override {
        Journal().push_back(gameObject().name() + ".FixedUpdate");
        if (action)
            action();
    }
};
ENGINE_REFLECT(QuietMover, Behaviour, r) {}

// Activation hooks overridden privately: a subclass cannot name them, yet they must be called.
class PrivateHooks : public Behaviour {
    ENGINE_OBJECT(PrivateHooks)

private:
    void OnEnable() override { Journal().push_back(gameObject().name() + ".OnEnable"); }
    void OnDisable() override { Journal().push_back(gameObject().name() + ".OnDisable"); }
};
ENGINE_REFLECT(PrivateHooks, Behaviour, r) {}

class BehindPrivateHooks : public PrivateHooks {
    // Overrides nothing itself. Its activation hooks come only from the private overrides of its
    // base, so they must be found without the subclass being able to name them.
    ENGINE_OBJECT(BehindPrivateHooks)
};
ENGINE_REFLECT(BehindPrivateHooks, PrivateHooks, r) {}

// The FixedUpdate lines of the journal taken so far, in order.
Lines TakeFixedUpdates() {
    Lines fixed;
    // TakeJournal empties the whole journal, so lines of other hooks are dropped here as well.
    // Check them before calling this.
    for (auto& line : TakeJournal())
        if (line.ends_with(".FixedUpdate"))
            fixed.push_back(line);
    return fixed;
}

template <class Probe> GameObject* WithProbe(World& world, const char* name) {
    GameObject* o = world.CreateGameObject(name);
    // The object is already active, so the probe wakes inside this call and the order of calls to
    // this helper is the creation order the tests speak of.
    o->AddComponent<Probe>();
    return o;
}

class Lifecycle : public ::testing::Test {
protected:
    // The journal is shared by all tests, so lines left by the one before must go first.
    void SetUp() override { Journal().clear(); }
    // A detached template: Root(probe, probe2) with children A(probe) and B(probe), B inactive if
    // asked.
    std::unique_ptr<GameObject> MakeTree(bool inactiveChild = false) {
        auto root = tw->CreateDetached("Root");
        root->AddComponent<LifeProbe>();
        auto a = tw->CreateDetached("A");
        a->AddComponent<LifeProbe>();
        auto b = tw->CreateDetached("B");
        b->AddComponent<LifeProbe>();
        // Switched off before anything is instantiated, so B is inactive in each copy from the
        // start and has never been awake.
        if (inactiveChild)
            b->SetActive(false);
        GameObject* r = root.get();
        // A is attached before B, which fixes the child indexes: tests reach A as child 0 and B as
        // child 1. The parent is itself detached, so attaching wakes nothing.
        tw->Attach(std::move(a), nullptr, &r->transform());
        tw->Attach(std::move(b), nullptr, &r->transform());
        return root;
    }
    TestWorld tw;
};

} // namespace

TEST_F(Lifecycle, InstantiateRunsAwakeAndEnableInsideTheCallParentsFirstStartDeferred) {
    auto tree = MakeTree();
    EXPECT_TRUE(TakeJournal().empty()) << "a detached tree runs no hook";
    GameObject* copy = tw->Instantiate(*tree);
    // Each object finishes Awake and OnEnable before the next one begins. A parent's Awake can
    // therefore not count on its children being awake yet.
    EXPECT_EQ(TakeJournal(), (Lines{"Root(Clone).Awake", "Root(Clone).OnEnable", "A.Awake",
                                    "A.OnEnable", "B.Awake", "B.OnEnable"}));
    tw.Step();
    const Lines frame = TakeJournal();
    // Stops the test before the iterator range and frame[3] below could reach past the end of a
    // short journal.
    ASSERT_GE(frame.size(), 6u);
    EXPECT_EQ(Lines(frame.begin(), frame.begin() + 3),
              (Lines{"Root(Clone).Start", "A.Start", "B.Start"}))
        << "Start runs before the first FixedUpdate";
    EXPECT_EQ(frame[3], "Root(Clone).FixedUpdate");
    EXPECT_NE(copy, nullptr);
}

TEST_F(Lifecycle, InactiveCopyAwakesAtFirstActivationAndStartsWhenItWakes) {
    auto tree = MakeTree(/*inactiveChild=*/true);
    GameObject* copy = tw->Instantiate(*tree);
    TakeJournal();
    tw.Frames(2);
    // rfind with position 0 finds "B." only at the very start of the line, so this checks that no
    // line belongs to B.
    for (const auto& line : TakeJournal())
        EXPECT_NE(line.rfind("B.", 0), 0u) << line;
    GameObject* b = &copy->transform().GetChild(1)->gameObject();
    b->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"B.Awake", "B.OnEnable"}));
    tw.Step();
    EXPECT_EQ(TakeJournal().front(), "B.Start");
}

TEST_F(Lifecycle, AddComponentAwakesAtOnceOnActiveObjectsAndWaitsOnInactiveOnes) {
    struct Case {
        bool active;
        Lines atAdd;
        Lines atActivation;
    };
    // Between them the two columns hold Awake and OnEnable exactly once. For the active object the
    // later SetActive(true) changes nothing and must write nothing.
    const Case cases[] = {
        {true, {"Obj.Awake", "Obj.OnEnable"}, {}},
        {false, {}, {"Obj.Awake", "Obj.OnEnable"}},
    };
    for (const Case& c : cases) {
        // Drops the teardown lines of the previous round, whose object had the same name.
        TakeJournal();
        GameObject* obj = tw->CreateGameObject("Obj");
        obj->SetActive(c.active);
        obj->AddComponent<LifeProbe>();
        EXPECT_EQ(TakeJournal(), c.atAdd);
        obj->SetActive(true);
        EXPECT_EQ(TakeJournal(), c.atActivation);
        tw.Step();
        EXPECT_EQ(TakeJournal().front(), "Obj.Start");
        // Destruction waits for the end of a frame, so a frame is run to make sure the old "Obj"
        // does not write into the next round.
        tw->Destroy(obj);
        tw.Frame();
    }
}

TEST_F(Lifecycle, DisabledComponentAwakesButIsNotEnabledOrStartedUntilEnabled) {
    auto tmpl = tw->CreateDetached("Obj");
    // Disabling the component is not the same as deactivating its object: the copy is active, so
    // Awake still runs, while OnEnable, Start and the updates wait for SetEnabled(true).
    tmpl->AddComponent<LifeProbe>()->SetEnabled(false);
    GameObject* obj = tw->Instantiate(*tmpl);
    EXPECT_EQ(TakeJournal(), (Lines{"Obj(Clone).Awake"}));
    tw.Frames(3);
    EXPECT_TRUE(TakeJournal().empty());
    obj->GetComponent<LifeProbe>()->SetEnabled(true);
    EXPECT_EQ(TakeJournal(), (Lines{"Obj(Clone).OnEnable"}));
    tw.Step();
    EXPECT_EQ(TakeJournal().front(), "Obj(Clone).Start");
}

TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndStopsDispatch) {
    // The temporary template lives until the end of this statement, which is long enough to be
    // copied. The copy does not need it afterwards.
    GameObject* copy = tw->Instantiate(*MakeTree());
    tw.Step();
    TakeJournal();
    copy->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Lines{"Root(Clone).OnDisable", "A.OnDisable", "B.OnDisable"}));
    tw.Frames(3);
    EXPECT_TRUE(TakeJournal().empty());
    // The child's own flag was never changed. It counts as inactive only because its parent is.
    EXPECT_FALSE(copy->transform().GetChild(0)->gameObject().activeInHierarchy());
    copy->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"Root(Clone).OnEnable", "A.OnEnable", "B.OnEnable"}))
        << "no second Awake";
    tw.Step();
    // Start would come first if it were due again, so a FixedUpdate at the front shows that it ran
    // only once.
    EXPECT_EQ(TakeJournal().front(), "Root(Clone).FixedUpdate") << "no second Start";
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
    GameObject* obj = tw->CreateGameObject("O");
    // Created: late, plain1, early, plain2.
    GameObject* late = tw->CreateGameObject("late");
    late->AddComponent<LateProbe>();
    GameObject* p1 = tw->CreateGameObject("plain1");
    p1->AddComponent<LifeProbe>();
    GameObject* early = tw->CreateGameObject("early");
    early->AddComponent<EarlyProbe>();
    GameObject* p2 = tw->CreateGameObject("plain2");
    p2->AddComponent<LifeProbe>();
    (void)obj;
    // The first step also writes the Start lines. It is thrown away so that the next one shows the
    // settled order.
    tw.Step();
    TakeJournal();
    tw.Step();
    // The late probe was created first and still runs last: execution order decides, and creation
    // order only separates the two plain probes of equal order.
    EXPECT_EQ(TakeFixedUpdates(), (Lines{"early.FixedUpdate", "plain1.FixedUpdate",
                                         "plain2.FixedUpdate", "late.FixedUpdate"}));
}

TEST_F(Lifecycle, ReenabledBehavioursKeepTheirPlaceInTheOrder) {
    std::vector<LifeProbe*> probes;
    for (const char* name : {"a", "b", "c", "d"})
        probes.push_back(tw->CreateGameObject(name)->AddComponent<LifeProbe>());
    tw.Step();
    struct Toggle {
        // Indexes into probes. The two lists may name the same probes in a different sequence, for
        // example off 3, 1, 0 and on again 0, 3, 1, to show that the sequence of the calls leaves
        // no trace.
        std::vector<int> off, onAgain;
    };
    // Re-enabling in any order, inside or outside a phase, keeps creation order.
    for (const Toggle& t :
         {Toggle{{1}, {1}}, Toggle{{0, 2}, {2, 0}}, Toggle{{3, 1, 0}, {0, 3, 1}}}) {
        for (int i : t.off)
            probes[static_cast<std::size_t>(i)]->SetEnabled(false);
        // One step passes with the probes off, so they are missing from a real dispatch before
        // they return.
        tw.Step();
        for (int i : t.onAgain)
            probes[static_cast<std::size_t>(i)]->SetEnabled(true);
        TakeJournal();
        tw.Step();
        EXPECT_EQ(TakeFixedUpdates(),
                  (Lines{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate"}));
    }
    // Re-enabled from inside the phase: it waits for the next step, then runs in its place.
    probes[2]->SetEnabled(false);
    tw.Step();
    // a runs before c, so c's turn would still come in this step. It must be left out all the
    // same, which makes the set of behaviours in a step independent of where the enabling call
    // came from.
    probes[0]->action = [&](LifeProbe&, std::string_view hook) {
        if (hook == "FixedUpdate")
            probes[2]->SetEnabled(true);
    };
    TakeJournal();
    tw.Step();
    EXPECT_EQ(TakeFixedUpdates(), (Lines{"a.FixedUpdate", "b.FixedUpdate", "d.FixedUpdate"}));
    probes[0]->action = nullptr;
    tw.Step();
    EXPECT_EQ(TakeFixedUpdates(),
              (Lines{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate"}));
}

TEST_F(Lifecycle, OrderHoldsAcrossSlotsLeftByDestroyedAndSwitchedOffBehaviours) {
    // The places by creation are a, b, c, late, d. After the changes below a and d are gone, and
    // e, early and f are new. By order and then creation the list must read early, b, c, e, f,
    // late.
    GameObject* a = WithProbe<LifeProbe>(tw.world(), "a");
    GameObject* b = WithProbe<LifeProbe>(tw.world(), "b");
    GameObject* c = WithProbe<LifeProbe>(tw.world(), "c");
    GameObject* late = WithProbe<LateProbe>(tw.world(), "late");
    GameObject* d = WithProbe<LifeProbe>(tw.world(), "d");
    tw.Step();
    // d's slot is free for good, c's and late's only lent: newcomers take their own places.
    tw->DestroyImmediate(d);
    c->SetActive(false);
    late->SetActive(false);
    WithProbe<LifeProbe>(tw.world(), "e");
    WithProbe<EarlyProbe>(tw.world(), "early");
    late->SetActive(true);
    tw->DestroyImmediate(a);
    WithProbe<LifeProbe>(tw.world(), "f");
    c->SetActive(true);
    tw.Step();
    TakeJournal();
    // The second round starts from a list whose entries have already left and returned once, so an
    // order that is only right the first time would fail here.
    for (int round = 0; round < 2; ++round) {
        tw.Step();
        EXPECT_EQ(TakeFixedUpdates(),
                  (Lines{"early.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "e.FixedUpdate",
                         "f.FixedUpdate", "late.FixedUpdate"}));
        // Switched off and on between steps, late first: each goes back into its own place.
        for (GameObject* o : {late, b, c})
            o->SetActive(false);
        // The sequence differs both from the one used for switching off and from creation order,
        // so the result cannot come from simply appending whoever returns.
        for (GameObject* o : {late, c, b})
            o->SetActive(true);
    }
}

// Hook-less behaviours keep dormant entries while switched off; once most of a list is quiet the
// entries are squeezed out and the behaviours join again in order when they come back. Either
// way, one that comes back inside the phase waits for the next step.
TEST_F(Lifecycle, QuietBehavioursComeBackInTheirPlaceWhetherOrNotTheirEntriesWereSqueezedOut) {
    struct Case {
        const char* name;
        std::vector<int> off;
        bool fromInsideThePhase;
    };
    for (const Case& c :
         {Case{"one dormant", {2}, false}, Case{"most squeezed out", {0, 1, 3}, false},
          Case{"dormant, back inside", {2}, true},
          Case{"squeezed out, back inside", {1, 2, 3}, true}}) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        std::vector<GameObject*> objects;
        std::vector<QuietMover*> movers;
        for (const char* name : {"a", "b", "c", "d"}) {
            objects.push_back(world->CreateGameObject(name));
            movers.push_back(objects.back()->AddComponent<QuietMover>());
        }
        world.Step();
        for (int i : c.off)
            objects[static_cast<std::size_t>(i)]->SetActive(false);
        world.Step();
        world.Step(); // the second step squeezes out a list that the first found mostly quiet
        // The count covers only behaviours that are switched on: 3 with one off, 1 with three off.
        // It must be right whether the entries of the others are still in the list or not.
        EXPECT_EQ(world->fixedUpdateCount(), 4 - c.off.size());
        TakeJournal();
        const auto backOn = [&] {
            for (int i : c.off)
                objects[static_cast<std::size_t>(i)]->SetActive(true);
        };
        Lines firstStep{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate"};
        // The first mover still running turns the others back on from its FixedUpdate.
        std::size_t first = 0;
        // Picks the lowest index that is not switched off: 2 when 0, 1 and 3 are off, and 0 when
        // 1, 2 and 3 are. That mover is still dispatched and so can do the switching from inside
        // the phase.
        while (std::find(c.off.begin(), c.off.end(), first) != c.off.end())
            ++first;
        if (c.fromInsideThePhase) {
            movers[first]->action = backOn;
            // Those switched on from inside the phase miss that step, so their lines are taken out
            // of the expected list. With b, c and d coming back, only "a.FixedUpdate" is left.
            std::erase_if(firstStep, [&](const std::string& line) {
                for (int i : c.off)
                    if (line == objects[static_cast<std::size_t>(i)]->name() + ".FixedUpdate")
                        return true;
                return false;
            });
        } else {
            backOn();
        }
        world.Step();
        // Removed before the second step, so that step is an ordinary one in which all four must
        // run in order.
        movers[first]->action = nullptr;
        EXPECT_EQ(TakeFixedUpdates(), firstStep);
        world.Step();
        EXPECT_EQ(TakeFixedUpdates(),
                  (Lines{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate"}));
        EXPECT_EQ(world->fixedUpdateCount(), 4u);
    }
}

// A hook that switches the subtree off again while it is being switched on: the hook-less parts
// that went live on the way are switched off with it and get no dispatch.
TEST_F(Lifecycle, AnOnEnableThatSwitchesTheTreeOffLeavesNoPartLive) {
    auto root = tw->CreateDetached("Root");
    root->AddComponent<LifeProbe>();
    auto child = tw->CreateDetached("Child");
    child->AddComponent<QuietMover>();
    GameObject* r = root.get();
    tw->Attach(std::move(child), nullptr, &r->transform());
    GameObject* copy = tw->Instantiate(*root);
    tw.Step();
    copy->SetActive(false);
    // Set while the copy is off, so the first OnEnable it can react to is the one from the
    // activation below. It then calls SetActive(false) while SetActive(true) is still at work on
    // the same tree.
    copy->GetComponent<LifeProbe>()->action = [&](LifeProbe& self, std::string_view hook) {
        if (hook == "OnEnable")
            self.gameObject().SetActive(false);
    };
    TakeJournal();
    copy->SetActive(true);
    // The root was enabled and so gets its matching OnDisable. The child has no activation hooks
    // and leaves no line, so the checks below look at its state and at the dispatch count.
    EXPECT_EQ(TakeJournal(), (Lines{"Root(Clone).OnEnable", "Root(Clone).OnDisable"}));
    EXPECT_FALSE(copy->transform().GetChild(0)->gameObject().activeInHierarchy());
    tw.Step();
    EXPECT_TRUE(TakeFixedUpdates().empty());
    EXPECT_EQ(tw->fixedUpdateCount(), 0u);
}

// A hook that destroys another part of the tree at once, while the tree is being switched: the
// part's own hooks still queued are not called on freed memory, and a live part is switched
// off before it is destroyed.
TEST_F(Lifecycle, AHookThatDestroysAPartOfTheSwitchedTreeAtOnce) {
    GameObject* copy = tw->Instantiate(*MakeTree());
    tw.Step();
    GameObject* a = &copy->transform().GetChild(0)->gameObject();
    GameObject* b = &copy->transform().GetChild(1)->gameObject();
    auto* root = copy->GetComponent<LifeProbe>();
    // B is destroyed from the root's OnDisable, before the walk has reached it. It is live at that
    // moment, so its OnDisable and OnDestroy both run inside this call, ahead of A's OnDisable,
    // and B must not be visited again later.
    root->action = [&](LifeProbe&, std::string_view hook) {
        if (hook == "OnDisable")
            tw->DestroyImmediate(b);
    };
    TakeJournal();
    copy->SetActive(false);
    EXPECT_EQ(TakeJournal(),
              (Lines{"Root(Clone).OnDisable", "B.OnDisable", "B.OnDestroy", "A.OnDisable"}));
    // Replaces the first action, whose pointer to B is no longer valid. This time the victim A is
    // awake but not yet enabled again, so only OnDestroy is due and an OnDisable would be one too
    // many.
    root->action = [&](LifeProbe&, std::string_view hook) {
        if (hook == "OnEnable")
            tw->DestroyImmediate(a);
    };
    copy->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"Root(Clone).OnEnable", "A.OnDestroy"}));
    EXPECT_EQ(copy->transform().childCount(), 0);
}

// A childless object (a pooled copy) is switched without the tree walk: each of its parts still
// hears OnEnable and OnDisable once, however many have hooks and whatever a hook does to the
// component list at once.
TEST_F(Lifecycle, EachPartOfAChildlessObjectIsSwitchedOnceWhateverItsHooksDo) {
    enum class Act { Nothing, DestroyTheNext, AddOne };
    struct Case {
        const char* name;
        int probes;
        Act act; // done by the second probe in its OnEnable
    };
    // Expected counts follow from the act: three probes stay 3, destroying the next leaves 2,
    // adding one gives 4, and twelve with one added give 13. Each row has at least two probes
    // because the second one acts, and destroying the next needs a third.
    const Case cases[] = {
        {"three", 3, Act::Nothing},
        {"more than are noted", 12, Act::Nothing},
        {"destroys the next", 3, Act::DestroyTheNext},
        {"adds one", 3, Act::AddOne},
        {"adds one, many", 12, Act::AddOne},
    };
    const auto count = [](const Lines& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = tw->CreateGameObject("O");
        std::vector<LifeProbe*> probes;
        for (int i = 0; i < c.probes; ++i)
            probes.push_back(o->AddComponent<LifeProbe>());
        tw.Step();
        o->SetActive(false);
        // Limits the act to one time, so the component list changes only once in a round.
        bool acted = false;
        probes[1]->action = [&](LifeProbe&, std::string_view hook) {
            if (hook != "OnEnable" || acted)
                return;
            acted = true;
            if (c.act == Act::DestroyTheNext)
                tw->DestroyImmediate(probes[2]);
            else if (c.act == Act::AddOne)
                o->AddComponent<LifeProbe>();
        };
        TakeJournal();
        o->SetActive(true);
        const Lines on = TakeJournal();
        std::vector<LifeProbe*> now;
        o->GetComponents(now);
        // An exact count catches a part that was skipped as well as one that was called twice. The
        // destroyed probe must not have heard OnEnable before it went, or there would be more
        // lines than components left.
        EXPECT_EQ(count(on, "O.OnEnable"), static_cast<long>(now.size()));
        for (const LifeProbe* probe : now)
            EXPECT_TRUE(probe->isLive());
        o->SetActive(false);
        EXPECT_EQ(count(TakeJournal(), "O.OnDisable"), static_cast<long>(now.size()));
        tw->DestroyImmediate(o);
        TakeJournal();
    }
}

TEST_F(Lifecycle, PrivatelyOverriddenActivationHooksAreCalledInSubclassesToo) {
    GameObject* o = tw->CreateGameObject("O");
    o->AddComponent<BehindPrivateHooks>();
    o->SetActive(false);
    o->SetActive(true);
    // The first OnEnable comes from adding the component to an active object, the other two lines
    // from switching it off and on.
    EXPECT_EQ(TakeJournal(), (Lines{"O.OnEnable", "O.OnDisable", "O.OnEnable"}));
}

TEST_F(Lifecycle, OnlyOverriddenHooksAreDispatched) {
    tw->CreateGameObject("U")->AddComponent<UpdateOnly>();
    tw->CreateGameObject("P")->AddComponent<LifeProbe>();
    tw.Step();
    // UpdateOnly is missing from the fixed list because it does not override FixedUpdate, while
    // LifeProbe overrides both and is counted in each.
    EXPECT_EQ(tw->fixedUpdateCount(), 1u);
    EXPECT_EQ(tw->updateCount(), 2u);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* copy = tw->Instantiate(*MakeTree());
    tw.Step();
    TakeJournal();
    // Handles to the object and to a component of its child. Both must become null together with
    // the tree, though only the root is passed to Destroy.
    Ref<GameObject> ref = copy;
    Ref<LifeProbe> childProbe =
        copy->transform().GetChild(0)->gameObject().GetComponent<LifeProbe>();
    copy->GetComponent<LifeProbe>()->action = [&](LifeProbe& self, std::string_view hook) {
        if (hook == "Update") {
            self.world().Destroy(&self.gameObject());
            self.world().Destroy(&self.gameObject()); // twice is harmless
            EXPECT_TRUE(ref) << "still there until the frame ends";
            EXPECT_EQ(self.world().Find("Root(Clone)"), nullptr) << "finds skip it";
        }
    };
    tw.Frame();
    const Lines lines = TakeJournal();
    // After its own Update asked for destruction, no other hook of the subtree runs but the
    // teardown.
    auto it = std::find(lines.begin(), lines.end(), "Root(Clone).Update");
    ASSERT_NE(it, lines.end());
    // The teardown goes over the subtree twice, first OnDisable for all and then OnDestroy for
    // all, parents first. LateUpdate is missing although the destruction was asked for in Update
    // of the same frame.
    EXPECT_EQ(Lines(it + 1, lines.end()),
              (Lines{"Root(Clone).OnDisable", "A.OnDisable", "B.OnDisable", "Root(Clone).OnDestroy",
                     "A.OnDestroy", "B.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childProbe);
}

TEST_F(Lifecycle, OnDestroyOnlyForComponentsThatAwoke) {
    auto tree = MakeTree(/*inactiveChild=*/true);
    GameObject* copy = tw->Instantiate(*tree);
    TakeJournal();
    tw->Destroy(copy);
    tw.Frame();
    const Lines lines = TakeJournal();
    // B was inactive in the copy and never ran Awake, so there is nothing for an OnDestroy to
    // undo. A was awake and gets exactly one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "B.OnDestroy"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "A.OnDestroy"), 1);
    // A component destroyed on its own goes the same way, its object stays.
    GameObject* obj = tw->CreateGameObject("Solo");
    Ref<LifeProbe> probe = obj->AddComponent<LifeProbe>();
    TakeJournal();
    // Given a component, Destroy removes only that one. It is hidden from GetComponent at once,
    // but its hooks and the handle wait for the end of the frame.
    tw->Destroy(probe.get());
    EXPECT_EQ(obj->GetComponent<LifeProbe>(), nullptr) << "pending components are not found";
    tw.Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"Solo.OnDisable", "Solo.OnDestroy"}));
    EXPECT_FALSE(probe);
    EXPECT_EQ(obj->components().size(), 1u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    GameObject* obj = tw->CreateGameObject("Timed");
    Ref<GameObject> ref = obj;
    tw->Destroy(obj, 0.5f);
    tw.Frames(20); // 0.33 s
    EXPECT_TRUE(ref);
    // Forty frames of 1/60 s make about 0.67 s, which is past the delay of 0.5 s.
    tw.Frames(20);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExceptionsInHooksAreContainedAndLogged) {
    GameObject* bad = tw->CreateGameObject("Bad");
    bad->AddComponent<LifeProbe>()->action = [](LifeProbe&, std::string_view hook) {
        // Throws from Start and from Update but not from the other hooks, to show that a failed
        // Start does not keep Update from being called afterwards.
        if (hook == "Update" || hook == "Start")
            throw std::runtime_error("boom " + std::string(hook));
    };
    GameObject* good = tw->CreateGameObject("Good");
    LifeProbe* goodProbe = good->AddComponent<LifeProbe>();
    tw.Frames(3);
    // The other object gets its update in each of the three frames, so an exception ends only the
    // hook that threw it and not the phase.
    EXPECT_EQ(goodProbe->updates, 3);
    EXPECT_TRUE(tw.log().Contains("Exception in LifeProbe.Start on 'Bad': boom Start"));
    EXPECT_TRUE(tw.log().Contains("Exception in LifeProbe.Update on 'Bad': boom Update"));
    EXPECT_EQ(bad->GetComponent<LifeProbe>()->updates, 3) << "a throwing behaviour keeps running";
}

TEST_F(Lifecycle, NestedInstantiateFromAwake) {
    auto inner = tw->CreateDetached("Inner");
    inner->AddComponent<LifeProbe>();
    auto outer = tw->CreateDetached("Outer");
    // Only the address is captured by the action. The template stays owned by inner until the test
    // ends, so it is still there when Outer wakes.
    GameObject* innerTemplate = inner.get();
    LifeProbe* p = outer->AddComponent<LifeProbe>();
    p->action = [innerTemplate](LifeProbe& self, std::string_view hook) {
        if (hook == "Awake")
            self.world().Instantiate(*innerTemplate);
    };
    tw->Attach(std::move(outer)); // attaching runs the same activation as a copy would
    // The inner copy is fully awake and enabled before Outer's Awake returns. Outer.OnEnable
    // therefore comes last, and a hook can use what it has just instantiated.
    EXPECT_EQ(TakeJournal(), (Lines{"Outer.Awake", "Inner(Clone).Awake", "Inner(Clone).OnEnable",
                                    "Outer.OnEnable"}));
}

TEST_F(Lifecycle, HandlesReadNullAfterDestructionAndSurviveSlotReuse) {
    GameObject* a = tw->CreateGameObject("a");
    Ref<GameObject> ra = a;
    tw->DestroyImmediate(a);
    EXPECT_FALSE(ra);
    GameObject* b = tw->CreateGameObject("b"); // may reuse the slot
    // Even if b took over the place of a, a handle to a must stay null and not start pointing at
    // b.
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
    EXPECT_FALSE(Ref<GameObject>());
}

TEST_F(Lifecycle, TagIndexFollowsActivationAndDestruction) {
    GameObject* p = tw->CreateGameObject("Ship");
    p->SetTag("Player");
    EXPECT_EQ(tw->FindWithTag("Player"), p);
    // Tag lookups find active objects only. The tag itself is kept, so switching the object on
    // again brings it back without another SetTag.
    p->SetActive(false);
    EXPECT_EQ(tw->FindWithTag("Player"), nullptr);
    p->SetActive(true);
    EXPECT_EQ(tw->FindWithTag("Player"), p);
    tw->Destroy(p);
    // No frame has run since Destroy: a pending object is already out of the tag lookup.
    EXPECT_EQ(tw->FindWithTag("Player"), nullptr);
}

TEST_F(Lifecycle, TagListsKeepActivationOrderThroughLeavingRejoiningAndRetagging) {
    auto tagged = [&](std::string_view tag) {
        std::vector<GameObject*> found;
        tw->FindGameObjectsWithTag(tag, found);
        Lines names;
        for (GameObject* o : found)
            names.push_back(o->name());
        return names;
    };
    std::vector<GameObject*> e;
    for (const char* name : {"e0", "e1", "e2", "e3"}) {
        e.push_back(tw->CreateGameObject(name));
        e.back()->SetTag("Enemy");
    }
    GameObject* hidden = tw->CreateGameObject("hidden");
    // Deactivated before it gets its tag, so it must not be listed yet. It joins when it is
    // activated, not when it is tagged.
    hidden->SetActive(false);
    hidden->SetTag("Enemy");
    EXPECT_EQ(tagged("Enemy"), (Lines{"e0", "e1", "e2", "e3"}));

    e[1]->SetActive(false); // from the middle
    e[0]->SetActive(false); // from the front
    EXPECT_EQ(tagged("Enemy"), (Lines{"e2", "e3"}));
    EXPECT_EQ(tw->FindWithTag("Enemy"), e[2]);
    e[0]->SetActive(true); // rejoins at the back
    hidden->SetActive(true);
    // The list is in order of activation: e0 was created first but comes after e2 and e3 because
    // it left and rejoined. FindWithTag returned e2 above for the same reason.
    EXPECT_EQ(tagged("Enemy"), (Lines{"e2", "e3", "e0", "hidden"}));

    e[3]->SetTag("Boss");
    EXPECT_EQ(tagged("Enemy"), (Lines{"e2", "e0", "hidden"}));
    EXPECT_EQ(tw->FindWithTag("Boss"), e[3]);
    // "Untagged" means having no tag and keeps no list, so the object leaves "Boss" and the search
    // for "Untagged" finds nothing.
    e[3]->SetTag("Untagged");
    EXPECT_EQ(tw->FindWithTag("Boss"), nullptr);
    EXPECT_EQ(tagged("Untagged"), Lines{});

    tw->Destroy(hidden); // leaves at once, though freed at the end of the frame
    tw->DestroyImmediate(e[2]);
    EXPECT_EQ(tagged("Enemy"), Lines{"e0"});
    // A child follows its parent's activation.
    GameObject* child = tw->CreateGameObject("child");
    child->SetTag("Enemy");
    // e1 is still switched off, so the child becomes inactive through its new parent and drops out
    // of the list.
    child->transform().SetParent(&e[1]->transform());
    EXPECT_EQ(tagged("Enemy"), Lines{"e0"});
    e[1]->SetActive(true);
    // Activating e1 brings both back, the parent before its child, and behind e0, which stayed in
    // the list.
    EXPECT_EQ(tagged("Enemy"), (Lines{"e0", "e1", "child"}));
}

// --- Scenes ----------------------------------------------------------------------------------

class SceneLifecycle : public Lifecycle {
protected:
    void SetUp() override {
        // Clears the journal first. The override would otherwise hide that step and lines of an
        // earlier test would stay.
        Lifecycle::SetUp();
        auto source = std::make_unique<FunctionSceneSource>();
        // Each builder captures its name by value. The name is a string literal, so the pointer is
        // still good when the scene is loaded after this loop.
        for (const char* name : {"First", "Second"})
            source->Add(name, [name](World& w, std::vector<std::unique_ptr<GameObject>>& roots) {
                auto o = w.CreateDetached(std::string(name) + "Obj");
                o->AddComponent<LifeProbe>();
                roots.push_back(std::move(o));
            });
        tw->SetSceneSource(std::move(source));
        // Writes into the same journal as the hooks, so the tests can compare when the event fires
        // with when the objects wake.
        tw->sceneLoaded.Add(
            [](Scene& s, LoadSceneMode) { Journal().push_back("sceneLoaded " + s.name()); });
    }
};

TEST_F(SceneLifecycle, SceneLoadedFiresAfterAwakeAndBeforeStart) {
    // Called outside a frame, so the load is finished when the call returns and the journal can be
    // read straight away.
    tw->LoadScene("First");
    EXPECT_EQ(TakeJournal(), (Lines{"FirstObj.Awake", "FirstObj.OnEnable", "sceneLoaded First"}));
    tw.Step();
    EXPECT_EQ(TakeJournal().front(), "FirstObj.Start");
}

TEST_F(SceneLifecycle, SingleLoadUnloadsEverythingButPersistentObjects) {
    tw->LoadScene("First");
    GameObject* keeper = tw->CreateGameObject("Keeper");
    keeper->AddComponent<LifeProbe>();
    tw->DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef = keeper;
    tw.Step();
    TakeJournal();
    // Requested inside a frame: completes at its end.
    keeper->GetComponent<LifeProbe>()->action = [](LifeProbe& self, std::string_view hook) {
        // Ask only while "First" is loaded. The keeper survives the change and goes on updating,
        // so without this check it would request "Second" again in later frames.
        if (hook == "Update" && self.world().GetSceneByName("First"))
            self.world().LoadScene("Second");
    };
    tw.Frame();
    Lines lines = TakeJournal();
    // Earlier lines are the ordinary hooks of the frame. From here on only the change of scene is
    // left, and no line of Keeper may appear in it.
    auto from = std::find(lines.begin(), lines.end(), "FirstObj.OnDisable");
    ASSERT_NE(from, lines.end());
    EXPECT_EQ(Lines(from, lines.end()),
              (Lines{"FirstObj.OnDisable", "FirstObj.OnDestroy", "SecondObj.Awake",
                     "SecondObj.OnEnable", "sceneLoaded Second"}));
    EXPECT_TRUE(keeperRef);
    // The scene count is 1 even though the keeper is still alive, so what holds persistent objects
    // is not counted as a scene.
    EXPECT_EQ(tw->sceneCount(), 1);
    EXPECT_EQ(tw->activeScene()->name(), "Second");
}

TEST_F(SceneLifecycle, AsyncLoadCompletesInALaterFrameWithProgress) {
    auto op = tw->LoadSceneAsync("Second", LoadSceneMode::Additive);
    bool completed = false;
    op->OnCompleted([&](AsyncOperation&) {
        completed = true;
        Journal().push_back("completed");
    });
    EXPECT_FALSE(op->isDone());
    tw.Frame();
    EXPECT_FALSE(op->isDone());
    // After one frame the operation waits at 0.9 and is not done. The scene goes live in the
    // second frame, and only then is completion reported.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    tw.Frame();
    EXPECT_TRUE(completed);
    const Lines lines = TakeJournal();
    ASSERT_GE(lines.size(), 2u);
    // The listeners of sceneLoaded run before the callback of the operation, so when "completed"
    // is written the scene has already been announced.
    EXPECT_EQ(lines[lines.size() - 2], "sceneLoaded Second");
    EXPECT_EQ(lines.back(), "completed");
    EXPECT_EQ(tw->sceneCount(), 2) << "additive keeps the first scene";
}

TEST_F(SceneLifecycle, MissingSceneIsAnErrorAndKeepsTheCurrentScene) {
    tw->LoadScene("First");
    EXPECT_THROW(tw->LoadScene("Nowhere"), DataError);
    EXPECT_NE(tw->GetSceneByName("First"), nullptr);
    // An asynchronous request has no caller left to throw to, so the failure shows up in
    // fatalError once a frame has run. The direct call above throws and leaves the current scene
    // in place.
    tw->LoadSceneAsync("Nowhere");
    tw.Frame();
    ASSERT_TRUE(tw->fatalError().has_value());
    EXPECT_NE(tw->fatalError()->find("Nowhere"), std::string::npos);
}

TEST_F(SceneLifecycle, MovingObjectsBetweenScenesAndRuntimeScenes) {
    tw->LoadScene("First");
    Scene* runtime = tw->CreateScene("Runtime");
    ASSERT_NE(runtime, nullptr);
    GameObject* obj = tw->Find("FirstObj");
    ASSERT_NE(obj, nullptr);
    // Moving takes the object out of the root list of its old scene, so unloading "Runtime" takes
    // the object with it although it was loaded with "First".
    tw->MoveGameObjectToScene(obj, runtime);
    EXPECT_EQ(obj->scene(), runtime);
    EXPECT_EQ(tw->GetSceneByName("First")->rootCount(), 0);
    auto op = tw->UnloadSceneAsync(runtime);
    tw.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(tw->Find("FirstObj"), nullptr);
}

// --- The frame -------------------------------------------------------------------------------

TEST_F(Lifecycle, FixedStepsFollowTheScaledClock) {
    LifeProbe* p = tw->CreateGameObject("P")->AddComponent<LifeProbe>();
    struct Case {
        double timeScale;
        int frames;
        int expectedSteps;
    };
    // 60 frames of 1/60 s hold 50 steps of 0.02 s at scale 1, half as many at 0.5, none at 0.
    for (Case c : {Case{1.0, 60, 50}, Case{0.5, 60, 25}, Case{0.0, 60, 0}}) {
        tw->time().timeScale = c.timeScale;
        // The probe is shared by the three cases, so steps are counted as a difference. The
        // tolerance of one step allows for the part of a step left over from the case before.
        const int before = p->fixedUpdates;
        const auto frames = tw->time().frameCount;
        tw.Frames(c.frames);
        EXPECT_NEAR(p->fixedUpdates - before, c.expectedSteps, 1) << "scale " << c.timeScale;
        EXPECT_EQ(tw->time().frameCount - frames, c.frames);
    }
    tw->time().timeScale = 0;
    const double real = tw->time().unscaledTime;
    tw.Frame();
    // At scale 0 the frame still counts and real time moves on, but game time does not advance.
    EXPECT_EQ(tw->time().deltaTime, 0.0);
    EXPECT_GT(tw->time().unscaledTime, real);
}

TEST_F(Lifecycle, InsideAStepTimeIsTheFixedClock) {
    LifeProbe* p = tw->CreateGameObject("P")->AddComponent<LifeProbe>();
    std::vector<std::pair<double, double>> seen;
    p->action = [&](LifeProbe& self, std::string_view hook) {
        if (hook == "FixedUpdate")
            seen.emplace_back(self.world().time().time - self.world().time().fixedTime,
                              self.world().time().deltaTime);
    };
    tw.Frames(10);
    // Without a single step the loop below would check nothing and pass. Ten frames of 1/60 s are
    // about 0.17 s, enough for several steps of 0.02 s.
    ASSERT_FALSE(seen.empty());
    for (auto [diff, dt] : seen) {
        EXPECT_EQ(diff, 0.0);
        EXPECT_DOUBLE_EQ(dt, 0.02);
    }
}

} // namespace engine::test

namespace engine::test {

namespace {
// Counts the frames its routine lived through.
class Ticker : public Behaviour {
    ENGINE_OBJECT(Ticker)
public:
    int ticks = 0;
    int invoked = 0;
    Routine Count() {
        // Counts before each wait, so the first tick happens inside StartCoroutine. The loop never
        // ends by itself; only stopping the routine ends it.
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
};
} // namespace
ENGINE_REFLECT(Ticker, Behaviour, r) {}

TEST(LifecycleRoutines, DeactivationStopsTheRoutinesLeftHoweverTheOthersEnded) {
    TestWorld tw;
    GameObject* obj = tw->CreateGameObject("T");
    Ticker* t = obj->AddComponent<Ticker>();
    auto once = []() -> Routine { co_await NextFrame(); };
    // Stops all of its owner's routines from inside itself, while it executes.
    auto stopper = [](Ticker& owner) -> Routine {
        co_await NextFrame();
        owner.StopAllCoroutines();
        // Gives the routine a place to be suspended after it has stopped itself. It must not be
        // resumed from here.
        co_await NextFrame();
    };
    t->StartCoroutine(once());
    CoroutineHandle stopped = t->StartCoroutine(t->Count());
    t->StopCoroutine(stopped);
    t->StartCoroutine(stopper(*t));
    tw.Frames(3);
    // The three routines ended in three ways: one ran to its end, one was stopped by its handle
    // and one stopped itself while running. None may be left in the count, or the deactivation
    // below would start from wrong bookkeeping.
    EXPECT_EQ(tw->routines().Count(), 0u);
    t->StartCoroutine(t->Count());
    tw.Frame();
    const int ticks = t->ticks;
    obj->SetActive(false);
    EXPECT_EQ(tw->routines().Count(), 0u);
    obj->SetActive(true);
    tw.Frames(3);
    // Switching the object on again does not bring a stopped routine back; it would have to be
    // started anew.
    EXPECT_EQ(t->ticks, ticks);
}

TEST(LifecycleRoutines, RoutinesStopWithTheirOwnerInvokesOnlyWithItsDestruction) {
    TestWorld tw;
    GameObject* obj = tw->CreateGameObject("T");
    Ticker* t = obj->AddComponent<Ticker>();
    t->StartCoroutine(t->Count());
    // Due after 0.1 s. Three frames make only 0.05 s, so it is still pending when the object is
    // switched off and falls due during the ten frames spent inactive.
    t->Invoke(
        "later", [t] { ++t->invoked; }, 0.1f);
    tw.Frames(3);
    EXPECT_EQ(t->ticks, 4) << "runs to its first wait inside StartCoroutine, then once a frame";
    obj->SetActive(false);
    tw.Frames(10);
    EXPECT_EQ(t->ticks, 4) << "deactivation stops the routine for good";
    obj->SetActive(true);
    tw.Frames(3);
    EXPECT_EQ(t->ticks, 4);
    EXPECT_EQ(t->invoked, 1) << "an invoke is not a routine: it survives the deactivation";

    t->StartCoroutine(t->Count());
    // The counter is shared with the callback and does not live in the Ticker, because it is read
    // after the Ticker has been destroyed.
    auto fired = std::make_shared<int>(0);
    t->Invoke(
        "never", [fired] { ++*fired; }, 1.0f);
    EXPECT_EQ(tw->routines().Count(), 1u);
    tw->Destroy(obj);
    tw.Frame();
    EXPECT_EQ(tw->routines().Count(), 0u);
    // Ninety frames are 1.5 s, well past the delay of 1 s, so an invoke that was still pending
    // would have run by now.
    tw.Frames(90);
    EXPECT_EQ(*fired, 0) << "destruction cancels pending invokes";
}

} // namespace engine::test
