// Trigger contacts: which callbacks run, in which step and order, as colliders move, switch off,
// die or change layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/Journal.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Writes "<label>.<Enter|Stay|Exit>(<other object>)"; `action` runs after the note.
class PhysicsTriggerProbe : public Behaviour {
    ENGINE_OBJECT(PhysicsTriggerProbe)
public:
    // Replaces the object's name in the notes when set. It is needed where two probes sit on one
    // object and would otherwise write identical lines.
    std::string label;
    // Optional reaction to a callback. It gets the probe itself, the other collider and the hook
    // as "Enter", "Stay" or "Exit", so a test can react to one hook and ignore the rest.
    std::function<void(PhysicsTriggerProbe&, Collider2D&, std::string_view)> action;

    void OnTriggerEnter2D(Collider2D& other) override { Note("Enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Note("Stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("Exit", other); }

private:
    void Note(std::string_view hook, Collider2D& other) {
        const std::string& who = label.empty() ? gameObject().name() : label;
        // The line is written before the action runs, so it is in the journal even if the action
        // throws, or deactivates or destroys the object.
        Journal().push_back(who + "." + std::string(hook) + "(" + other.gameObject().name() + ")");
        if (action)
            action(*this, other, hook);
    }
};
ENGINE_REFLECT(PhysicsTriggerProbe, Behaviour, r) {}

// The phase of a journal line: enters, then stays, then exits.
int Phase(const std::string& line) {
    // The dot and the bracket are part of the search, so an object that is merely called Enter
    // does not match.
    if (line.find(".Enter(") != std::string::npos)
        return 0;
    if (line.find(".Stay(") != std::string::npos)
        return 1;
    return 2;
}

// Lines of one step keep their phase order; within a phase the order is unspecified.
Lines Normalised(Lines lines) {
    // Orders by phase first and by text within a phase: B.Enter(A), A.Stay(B), A.Enter(B) becomes
    // A.Enter(B), B.Enter(A), A.Stay(B). This hides a wrong phase order in the input, so tests
    // about order must look at the raw lines.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return Phase(a) != Phase(b) ? Phase(a) < Phase(b) : a < b;
    });
    return lines;
}

class PhysicsTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is reached through a free function and lives outside the fixture, so it is
        // emptied before and after each test to keep lines from leaking between them.
        TakeJournal();
        world.world().settings().SetLayerName(kShots, "Shots");
        world.world().settings().SetLayerName(kWalls, "Walls");
        // Shots and Walls start out ignoring each other. The layer change case and the matrix test
        // both build on this.
        world.world().settings().IgnoreLayerCollision(kShots, kWalls);
    }
    void TearDown() override { TakeJournal(); }

    // A transform-moved trigger circle of radius 0.5 with a probe, no rigidbody.
    GameObject* Trigger(const std::string& name, glm::vec2 at) {
        // The object stays on its default layer, which meets both Shots and Walls here, until a
        // test moves it. Two of these circles touch once their centres are no more than 1 apart.
        GameObject* o = world->CreateGameObject(name);
        o->transform().SetPosition({at, 0});
        o->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        o->AddComponent<PhysicsTriggerProbe>();
        return o;
    }

    static constexpr int kShots = 11;
    static constexpr int kWalls = 12;
    TestWorld world;
    // Declared after the world because it is installed into it during member initialisation.
    Physics2D& physics = Physics2D::Install(world.world());
};

TEST_F(PhysicsTriggerTest, TwoTransformMovedTriggersMeetAndPart) {
    GameObject* a = Trigger("A", {0, 0});
    Trigger("B", {3, 0});
    world.Step();
    EXPECT_EQ(TakeJournal(), Lines{});

    // The centres are now 0.8 apart, less than the two radii together. Enter and the first stay
    // are both expected from this same step.
    a->transform().SetPosition({2.2f, 0, 0});
    world.Step();
    EXPECT_EQ(Normalised(TakeJournal()),
              (Lines{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));
    world.Step();
    EXPECT_EQ(Normalised(TakeJournal()), (Lines{"A.Stay(B)", "B.Stay(A)"}));

    // Back to a distance of 3. The step that notices the parting reports exits and no further
    // stays.
    a->transform().SetPosition({0, 0, 0});
    world.Step();
    EXPECT_EQ(Normalised(TakeJournal()), (Lines{"A.Exit(B)", "B.Exit(A)"}));
    world.Step();
    EXPECT_EQ(TakeJournal(), Lines{});
}

// A and B overlap and have reported enter and stay; then something happens to A.
TEST_F(PhysicsTriggerTest, ContactEndsTable) {
    // One way of ending the contact. The expected lines are split by when they arrive: during the
    // act, or in the step after it.
    struct Case {
        const char* name;
        std::function<void(World&, GameObject& a)> act;
        Lines atOnce; // during the act itself
        Lines nextStep;
    };
    // Who hears the exit depends on what was switched off. With the collider disabled or the body
    // not simulated, A's probe is still active and hears it too; with the whole object deactivated
    // or destroyed, B alone does. Switching off reports at once, whereas moving, changing layer
    // and destroying are reported with the next step.
    const std::vector<Case> cases = {
        {"overlap ends",
         [](World&, GameObject& a) {
             a.transform().SetPosition({5, 0, 0});
         },
         {},
         {"A.Exit(B)", "B.Exit(A)"}},
        {"collider disabled",
         [](World&, GameObject& a) { a.GetComponent<Collider2D>()->SetEnabled(false); },
         {"A.Exit(B)", "B.Exit(A)"},
         {}},
        {"object deactivated",
         [](World&, GameObject& a) { a.SetActive(false); },
         {"B.Exit(A)"},
         {}},
        // Deferred: A stays silent through the step and leaves at the end of the frame.
        {"object destroyed", [](World& w, GameObject& a) { w.Destroy(&a); }, {}, {"B.Exit(A)"}},
        {"collider destroyed",
         [](World& w, GameObject& a) { w.Destroy(a.GetComponent<Collider2D>()); },
         {},
         {"A.Exit(B)", "B.Exit(A)"}},
        {"layer change",
         [](World&, GameObject& a) { a.SetLayer(kWalls); },
         {},
         {"A.Exit(B)", "B.Exit(A)"}},
        {"body stops simulating",
         [](World&, GameObject& a) { a.GetComponent<Rigidbody2D>()->SetSimulated(false); },
         {"A.Exit(B)", "B.Exit(A)"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Trigger("A", {0, 0});
        // The body is there for the last case, which stops its simulation. It is kinematic, so the
        // physics does not push or drop A in the other cases.
        a->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        GameObject* b = Trigger("B", {0.6f, 0});
        // B is on Shots, which meets A's default layer but not Walls, so moving A to Walls is
        // enough to end the contact without any movement.
        b->SetLayer(kShots);
        // One case destroys A, which leaves the raw pointer dangling, so the clean-up below goes
        // through this reference.
        const Ref<GameObject> keepA(a);
        world.Step();
        EXPECT_EQ(Normalised(TakeJournal()),
                  (Lines{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));

        c.act(world.world(), *a);
        // Taken before the next step, so lines sent from inside the act are kept apart from those
        // the step sends.
        EXPECT_EQ(Normalised(TakeJournal()), c.atOnce);
        world.Step();
        EXPECT_EQ(Normalised(TakeJournal()), c.nextStep);
        world.Step();
        EXPECT_EQ(TakeJournal(), Lines{}) << "nothing more after the contact ended";

        // All cases share one world, so both objects are removed, a step lets the deferred
        // destruction happen, and the lines it causes are thrown away. The contact count then
        // proves that the next case starts with nothing left over.
        world->Destroy(keepA.get());
        world->Destroy(b);
        world.Step();
        TakeJournal();
        EXPECT_EQ(physics.contactCount(), 0u);
    }
}

// Pooled copies go off and on all the time: one switched off meets nothing, and one switched on
// again meets what is where it is placed then, not what it met before.
TEST_F(PhysicsTriggerTest, AnObjectSwitchedOffAndOnAgainMeetsWhatIsWhereItIsThen) {
    GameObject* a = Trigger("A", {0, 0});
    Trigger("B", {0.6f, 0});
    Trigger("C", {10.6f, 0});
    world.Step();
    EXPECT_EQ(Normalised(TakeJournal()),
              (Lines{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));

    a->SetActive(false);
    // B alone reports, because A's probe is already inactive when the contact ends.
    EXPECT_EQ(TakeJournal(), Lines{"B.Exit(A)"});
    // Moved while off to 0.6 from C, so A would meet C in this step if it still took part.
    a->transform().SetPosition({10, 0, 0});
    world.Step();
    EXPECT_EQ(TakeJournal(), Lines{}) << "switched off, it meets C neither";
    EXPECT_EQ(physics.contactCount(), 0u);

    a->SetActive(true);
    // A is now 9.4 from B, so the lines must name C and nothing of the old contact may come back.
    world.Step();
    EXPECT_EQ(Normalised(TakeJournal()),
              (Lines{"A.Enter(C)", "C.Enter(A)", "A.Stay(C)", "C.Stay(A)"}));

    // Off and on again between two steps: the contact ends and starts anew.
    a->SetActive(false);
    // Nothing has moved and no step lies between the two calls, so comparing overlaps from step to
    // step would show an unbroken contact. The exit and the fresh enter show that switching off
    // itself ends it.
    a->SetActive(true);
    EXPECT_EQ(TakeJournal(), Lines{"C.Exit(A)"});
    world.Step();
    EXPECT_EQ(Normalised(TakeJournal()),
              (Lines{"A.Enter(C)", "C.Enter(A)", "A.Stay(C)", "C.Stay(A)"}));
}

TEST_F(PhysicsTriggerTest, EntersThenStaysThenExitsAcrossPairs) {
    // Hub touches Leaving at 0.6, while Arriving is 3 away. The moves below swap these roles, so
    // one step has to produce an enter, a stay and an exit across two pairs.
    Trigger("Hub", {0, 0});
    GameObject* leaving = Trigger("Leaving", {0.6f, 0});
    GameObject* arriving = Trigger("Arriving", {-3, 0});
    world.Step();
    TakeJournal();

    leaving->transform().SetPosition({3, 0, 0});
    arriving->transform().SetPosition({-0.6f, 0, 0});
    world.Step();
    const Lines lines = TakeJournal();
    // Checks the raw journal, before Normalised could put the phases in order.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(), [](auto& x, auto& y) {
        return Phase(x) < Phase(y);
    })) << testing::PrintToString(lines);
    EXPECT_EQ(Normalised(lines),
              (Lines{"Arriving.Enter(Hub)", "Hub.Enter(Arriving)", "Arriving.Stay(Hub)",
                     "Hub.Stay(Arriving)", "Hub.Exit(Leaving)", "Leaving.Exit(Hub)"}));
}

TEST_F(PhysicsTriggerTest, ListenerDeactivatingItsObjectDoesNotStopTheOthers) {
    GameObject* a = Trigger("A", {0, 0});
    // Labels tell the two probes on A apart. GetComponent gives the first one, so the action set
    // below belongs to A1.
    a->GetComponent<PhysicsTriggerProbe>()->label = "A1";
    auto* second = a->AddComponent<PhysicsTriggerProbe>();
    second->label = "A2";
    a->GetComponent<PhysicsTriggerProbe>()->action = [](PhysicsTriggerProbe& self, Collider2D&,
                                                        std::string_view hook) {
        // Deactivates during A1's own callback, while A2 and B have yet to be told about the same
        // contact or have just been.
        if (hook == "Enter")
            self.gameObject().SetActive(false);
    };
    Trigger("B", {0.6f, 0});
    world.Step();
    // A2 and B hear the enter A1 answered by deactivating A; A hears nothing after that, and B
    // hears A leave once the step's callbacks are done.
    const Lines lines = TakeJournal();
    // ASSERT, because the lines below index into the journal and would read past its end if it
    // were shorter.
    ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
    // The order of the three enters is left open, so they alone are normalised. The stay and the
    // exit after them are compared in place.
    EXPECT_EQ(Normalised({lines.begin(), lines.begin() + 3}),
              (Lines{"A1.Enter(B)", "A2.Enter(B)", "B.Enter(A)"}));
    EXPECT_EQ(lines[3], "B.Stay(A)");
    EXPECT_EQ(lines[4], "B.Exit(A)");
}

TEST_F(PhysicsTriggerTest, DestroyedInsideCallbackGetsNoMoreButOthersDo) {
    // The enemies are 1.2 apart and do not touch each other, so all lines come from the shot's two
    // contacts.
    GameObject* shot = Trigger("Shot", {0, 0});
    shot->GetComponent<PhysicsTriggerProbe>()->action = [](PhysicsTriggerProbe& self, Collider2D&,
                                                           std::string_view hook) {
        // Destroy is deferred: the object still exists while the remaining callbacks of the step
        // run, which is why both enemies can still name it.
        if (hook == "Enter")
            self.world().Destroy(&self.gameObject());
    };
    Trigger("E1", {0.6f, 0});
    Trigger("E2", {-0.6f, 0});
    world.Step();
    // The shot hears its first enter only (it is pending destruction after that); both enemies
    // hear their enter and see the shot leave when it is freed at the end of the frame.
    Lines lines = TakeJournal();
    // Looking for "Shot." at position 0 picks the lines the shot wrote itself, not those that
    // mention it in brackets. It is a count because either enemy may be the one it hears first.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("Shot.", 0) == 0; }),
        1)
        << testing::PrintToString(lines);
    // Checks presence and not order, and leaves open whether the enemies also hear a stay in
    // between.
    for (const char* line : {"E1.Enter(Shot)", "E2.Enter(Shot)", "E1.Exit(Shot)", "E2.Exit(Shot)"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    world.Step();
    EXPECT_EQ(TakeJournal(), Lines{});
}

TEST_F(PhysicsTriggerTest, PairsFollowTheCollisionMatrix) {
    GameObject* shot = Trigger("Shot", {0, 0});
    shot->SetLayer(kShots);
    GameObject* wall = Trigger("Wall", {0.6f, 0});
    wall->SetLayer(kWalls);
    world.Step();
    EXPECT_EQ(TakeJournal(), Lines{}) << "Shots ignore Walls";

    // Nothing moves from here on. The circles overlap the whole time at 0.6, so what starts and
    // ends the contact is the matrix alone, which must be read anew in each step.
    world->settings().IgnoreLayerCollision(kShots, kWalls, false);
    world.Step();
    EXPECT_EQ(Normalised(TakeJournal()), (Lines{"Shot.Enter(Wall)", "Wall.Enter(Shot)",
                                                "Shot.Stay(Wall)", "Wall.Stay(Shot)"}));
    world->settings().IgnoreLayerCollision(kShots, kWalls, true);
    world.Step();
    // Ignoring the pair again ends the contact like a parting, with an exit on both sides and no
    // stay in that step.
    EXPECT_EQ(Normalised(TakeJournal()), (Lines{"Shot.Exit(Wall)", "Wall.Exit(Shot)"}));
}

TEST_F(PhysicsTriggerTest, SolidColliderMeetsTriggerButTwoSolidsReportNothing) {
    // Rock spans 0.1 to 1.1 and Stone 0.4 to 1.4 along x, so all three colliders overlap one
    // another.
    Trigger("Zone", {0, 0});
    GameObject* rock = world->CreateGameObject("Rock");
    rock->transform().SetPosition({0.6f, 0, 0});
    rock->AddComponent<BoxCollider2D>();
    rock->AddComponent<PhysicsTriggerProbe>();
    GameObject* stone = world->CreateGameObject("Stone");
    stone->transform().SetPosition({0.9f, 0, 0});
    stone->AddComponent<CircleCollider2D>();
    // Both solids carry a probe, so the absence of Rock and Stone lines about each other means
    // that no callback ran, not that nobody listened.
    stone->AddComponent<PhysicsTriggerProbe>();
    world.Step();
    EXPECT_EQ(
        Normalised(TakeJournal()),
        (Lines{"Rock.Enter(Zone)", "Stone.Enter(Zone)", "Zone.Enter(Rock)", "Zone.Enter(Stone)",
               "Rock.Stay(Zone)", "Stone.Stay(Zone)", "Zone.Stay(Rock)", "Zone.Stay(Stone)"}));
}

TEST_F(PhysicsTriggerTest, ExceptionInCallbackIsLoggedAndTheRestRun) {
    GameObject* a = Trigger("A", {0, 0});
    a->GetComponent<PhysicsTriggerProbe>()->action = [](PhysicsTriggerProbe&, Collider2D&,
                                                        std::string_view hook) {
        // The probe has already noted the enter when this throws, so A.Enter(B) is still expected
        // below, along with A's own stay in the same step.
        if (hook == "Enter")
            throw std::runtime_error("boom");
    };
    Trigger("B", {0.6f, 0});
    world.Step();
    EXPECT_EQ(Normalised(TakeJournal()),
              (Lines{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));
    // The log line names the class, the hook and the object as well as the exception's text, which
    // is enough to find the callback that failed.
    EXPECT_TRUE(
        world.log().Contains("Exception in PhysicsTriggerProbe.OnTriggerEnter2D on 'A': boom"));
}

} // namespace
} // namespace engine::test
