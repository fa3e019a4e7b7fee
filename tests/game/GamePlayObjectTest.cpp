// The gameplay object base: hit points and their notifications, the invulnerability window,
// death and its listeners, the play area and the lifetime, collider switching, the pool
// callbacks, the hit flash, the buff tint and the movement tangent.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/buffs/BuffObj.h"
#include "game/combat/DamageBase.h"
#include "game/combat/DestroyAfterNSeconds.h"
#include "game/combat/DetechOnDied.h"
#include "game/combat/ExploOnDead.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/combat/IDeadAware.h"
#include "game/effects/Flashing.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSectionInfo.h"
#include "game/weapons/WeaponBase.h"
#include "tests/support/Journal.h"
#include "tests/support/NullAudio.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;
using engine::test::Journal;
using engine::test::Lines;
using engine::test::TakeJournal;

// Notes "<label>:<cause>:<isDead of the object's gameplay object>" when its object dies, then
// runs `action`.
class DeadProbe : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(DeadProbe)
public:
    std::string label;
    // Empty by default. It runs after the entry is noted, so whatever it sets off is journalled
    // behind this listener's own line.
    std::function<void()> action;
    void OnDead(DeadCause cause) override {
        const auto* g = GetComponent<GamePlayObjectBase>();
        // The expected lines in the tests read "alive": listeners are told while isDead is still
        // false, and it is true once the death has run.
        Journal().push_back(label + ":" + std::string(engine::EnumName(cause)) + ":" +
                            (g && g->isDead ? "dead" : "alive"));
        if (action)
            action();
    }
};
ENGINE_REFLECT(DeadProbe, engine::Behaviour, r) {}

// Counts the volleys asked of it instead of shooting, so a test can see how often a death fired
// the weapon.
class VolleyCounter : public WeaponBase {
    ENGINE_OBJECT(VolleyCounter)
public:
    int volleys = 0;
    void ShootProjectiles() override { ++volleys; }
    void FireForDuration(float) override {}
};
ENGINE_REFLECT(VolleyCounter, WeaponBase, r) {}

class GamePlayObjectTest : public ::testing::Test {
protected:
    // The journal is shared between tests, so it is emptied here and again in the destructor;
    // entries left by one test would otherwise turn up in the next one's lines.
    GamePlayObjectTest() { TakeJournal(); }
    ~GamePlayObjectTest() override { TakeJournal(); }

    // An object with hit points 50 of 100, started by one physics step; `configure` runs
    // before its creation hook.
    GamePlayObjectBase* Spawn(const std::function<void(GamePlayObjectBase&)>& configure = {},
                              glm::vec2 at = {0, 5}) {
        auto detached = tw->CreateDetached("Drone");
        detached->transform().SetPosition({at, 0});
        auto* g = detached->AddComponent<GamePlayObjectBase>();
        g->maxHP = 100;
        g->initialHP = 50;
        if (configure)
            configure(*g);
        // Ownership passes to the world, but the object itself stays where it is, so `g` remains
        // valid until the world destroys it.
        tw->Attach(std::move(detached));
        tw.Step();
        return g;
    }

    // A level whose play area is x in [-5, 5], y in [0, 20], standing still.
    void MakeLevel() {
        // Instance() also brings the LevelInfo into being; without such a call Find() gives null,
        // as NoLevelNoPlayArea checks. A failed assertion here leaves this helper but not the test
        // that called it.
        ASSERT_NE(LevelInfo::Instance(), nullptr);
        auto section = tw->CreateDetached("Section");
        auto* s = section->AddComponent<LevelSectionInfo>();
        s->height = 1000;
        s->playableWidth = 10;
        s->playableHeight = 20;
        s->levelProgressSpeed = s->levelProgressSpeed_1 = s->levelProgressSpeed_2 =
            s->levelProgressSpeed_3 = 0;
        tw->Attach(std::move(section));
    }

    int Posted(std::string_view event) const { return engine::test::PostedCount(sounds, event); }

    engine::test::TestWorld tw;
    // Declared after `tw`, because members are initialised in declaration order and this one needs
    // the finished world.
    engine::NullAudioBackend& sounds = engine::test::InstallNullAudio(tw.world());
};

// ---- Hit points -----------------------------------------------------------------------------

TEST_F(GamePlayObjectTest, HitPointWrites) {
    // A row of SetHP() calls on a fresh object at 50 of 100. No step runs between the writes of a
    // case, so a window opened by the first write is still open for the second.
    struct Case {
        const char* name;
        bool invulnerable2;
        float window;
        std::vector<float> writes; // in one physics step
        float hp;
        // (old value, value the listener read) per notification
        std::vector<std::pair<float, float>> notified;
        // Calls of OnHurt. An accepted drop makes one; a heal, an unchanged value or a refused
        // drop makes none.
        int hurts;
        bool dead;
    };
    // Writing 150 shows the order inside SetHP(): the listener reads 150, and the cut to 100 comes
    // after it. There is no such cut at the bottom, as -5 stays -5. In the window case 40 is
    // accepted and opens the window, then 30 is refused without a notification, while a heal to 45
    // gets through and reports 40 as the old value.
    const Case cases[] = {
        {"exactly zero kills", false, 0, {0}, 0, {{50, 0}}, 1, true},
        {"below zero kills", false, 0, {-5}, -5, {{50, -5}}, 1, true},
        {"above max is cut after the notification", false, 0, {150}, 100, {{50, 150}}, 0, false},
        {"an unchanged value still notifies", false, 0, {50}, 50, {{50, 50}}, 0, false},
        {"a heal while invulnerable passes", true, 0, {70}, 70, {{50, 70}}, 0, false},
        {"a drop while invulnerable is dropped silently", true, 0, {20}, 50, {}, 0, false},
        {"a second drop inside the window is refused",
         false,
         1,
         {40, 30},
         40,
         {{50, 40}},
         1,
         false},
        {"a heal inside the window passes", false, 1, {40, 45}, 45, {{50, 40}, {40, 45}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamePlayObjectBase* g = Spawn([&](GamePlayObjectBase& o) {
            o.invulnerable2 = c.invulnerable2;
            o.invulnerableTimeAfterTakeDamage = c.window;
        });
        std::vector<std::pair<float, float>> notified;
        int hurts = 0;
        // The old value comes as the argument and the new one is read back through Hp(), which
        // also checks that the value is already stored when the listeners are called.
        g->DelegateOnHPChanged.Add([&](float old) { notified.emplace_back(old, g->Hp()); });
        g->OnHurt.Add([&] { ++hurts; });
        for (float hp : c.writes)
            g->SetHP(hp);
        EXPECT_EQ(g->Hp(), c.hp);
        EXPECT_EQ(notified, c.notified);
        EXPECT_EQ(hurts, c.hurts);
        EXPECT_EQ(g->isDead, c.dead);
        // The listeners hold references to this iteration's locals, so the object goes before they
        // do.
        tw->DestroyImmediate(&g->gameObject());
    }
}

// Hits go through TakeDamage(), where the sound and the drop are decided separately. With a
// window, the first hit takes 50 to 40 and the second leaves 40 standing but is still heard.
// Forced invulnerability and death silence the hit as well.
TEST_F(GamePlayObjectTest, TakeDamage) {
    struct Case {
        const char* name;
        bool invulnerable2;
        bool dead;
        float window;
        int hits; // of 10, in one physics step
        float hp;
        int sounds;
    };
    const Case cases[] = {
        {"two hits with a window: one drop, two sounds", false, false, 0.5f, 2, 40, 2},
        {"two hits without a window: two drops", false, false, 0, 2, 30, 2},
        {"forced invulnerability: no drop, no sound", true, false, 0, 2, 50, 0},
        {"a dead object ignores hits", false, true, 0, 2, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sound backend serves the whole test, so posts of the previous case have to be
        // cleared before counting.
        sounds.Clear();
        GamePlayObjectBase* g = Spawn([&](GamePlayObjectBase& o) {
            o.invulnerable2 = c.invulnerable2;
            o.invulnerableTimeAfterTakeDamage = c.window;
            o.onHitAudioEvent = "hit";
        });
        // The flag is set directly, without a death being run, so the hit points are still 50 and
        // no death sound is posted.
        g->isDead = c.dead;
        DamageInfoBase hit;
        hit.baseDamage = 10;
        for (int i = 0; i < c.hits; ++i)
            g->TakeDamage(hit, nullptr);
        EXPECT_EQ(g->Hp(), c.hp);
        EXPECT_EQ(Posted("hit"), c.sounds);
        tw->DestroyImmediate(&g->gameObject());
    }
}

TEST_F(GamePlayObjectTest, InvulnerabilityWindowEndsStrictlyAfterItsLength) {
    // Steps of 0.25 s are exact in binary, so two of them make exactly 0.5 s and the boundary can
    // be tested without rounding.
    tw->time().fixedDeltaTime = 0.25;
    GamePlayObjectBase* g =
        Spawn([](GamePlayObjectBase& o) { o.invulnerableTimeAfterTakeDamage = 0.5f; });
    // The window counts from this drop. It holds at 0.25 s and is over at exactly 0.5 s, when the
    // drop to 30 goes through.
    g->SetHP(40);
    EXPECT_TRUE(g->IsInvulnerable());
    tw.Step();
    EXPECT_TRUE(g->IsInvulnerable()) << "0.25 s after the drop";
    tw.Step();
    EXPECT_FALSE(g->IsInvulnerable()) << "exactly 0.5 s after the drop";
    g->SetHP(30);
    EXPECT_EQ(g->Hp(), 30);
}

// ---- Death ----------------------------------------------------------------------------------

TEST_F(GamePlayObjectTest, DeathRunsOnceTellsListenersInComponentOrderAndTheLevel) {
    // One death per cause. The cause selects the sound: killed posts deadAudioEvent, endOfLife
    // posts lifeEndAudioEvent.
    struct Case {
        DeadCause cause;
        Lines listeners;
        int deadSounds;
        int lifeEndSounds;
    };
    const Case cases[] = {
        {DeadCause::killed, {"first:killed:alive", "second:killed:alive"}, 1, 0},
        {DeadCause::endOfLife, {"first:endOfLife:alive", "second:endOfLife:alive"}, 0, 1},
    };
    // Fetched before any object dies, so that a level exists whose list of awaited objects the
    // death can clear.
    LevelInfo* info = LevelInfo::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.cause)));
        sounds.Clear();
        auto detached = tw->CreateDetached("Boss");
        // One probe goes before the gameplay object and one after it, so the journal shows that
        // listeners are told in component order wherever the gameplay object stands among them.
        detached->AddComponent<DeadProbe>()->label = "first";
        auto* g = detached->AddComponent<GamePlayObjectBase>();
        detached->AddComponent<DeadProbe>()->label = "second";
        g->maxHP = 100;
        g->initialHP = 50;
        g->deadAudioEvent = "boom";
        g->lifeEndAudioEvent = "gone";
        g->destroyAfterDead = true;
        GameObject* boss = tw->Attach(std::move(detached));
        tw.Step();
        // The level waits for the objects in this list; the death has to take the boss out, or the
        // entry would remain after the object is gone.
        info->progressKeyGameObject.emplace_back(boss);

        // The reference turns false when the object is destroyed. It is needed for the check after
        // the frame, when `boss` and `g` may no longer be used.
        engine::Ref<GameObject> ref(boss);
        // The first call decides. Neither a repeat nor a call with the other cause may add a
        // journal line or a sound.
        g->Dead(c.cause);
        g->Dead(c.cause);
        g->Dead(c.cause == DeadCause::killed ? DeadCause::endOfLife : DeadCause::killed);
        // Taking the journal also empties it for the next cause.
        EXPECT_EQ(TakeJournal(), c.listeners);
        EXPECT_TRUE(g->isDead);
        EXPECT_EQ(Posted("boom"), c.deadSounds);
        EXPECT_EQ(Posted("gone"), c.lifeEndSounds);
        EXPECT_TRUE(info->progressKeyGameObject.empty()) << "the level stops waiting for it";
        // The destruction is carried out within this frame, not inside Dead(), which is why `g`
        // could still be read above.
        tw.Frame();
        EXPECT_FALSE(ref) << "destroyAfterDead";
    }
}

// A listener that hurts its own dying object (a death blast catching its source) does not set
// the death off again.
TEST_F(GamePlayObjectTest, DeathSetOffAgainByAListenerRunsOnce) {
    GamePlayObjectBase* g = Spawn();
    auto* probe = g->gameObject().AddComponent<DeadProbe>();
    probe->label = "probe";
    // SetHP(0) starts the death, and the listener then writes -1 while isDead is still false. That
    // flag therefore cannot be what stops a second death; a death under way has to be recognised
    // separately. The write itself is kept, so the object ends at -1.
    probe->action = [g] { g->SetHP(g->Hp() - 1); };
    g->SetHP(0);
    EXPECT_EQ(TakeJournal(), Lines{"probe:killed:alive"});
    EXPECT_TRUE(g->isDead);
    EXPECT_EQ(g->Hp(), -1);
}

// The listeners are those of the moment of death: a listener that kills another object (whose
// many listeners are told in between), destroys a later listener at once and adds a new one
// leaves the rest of the first death's listeners told, in order.
TEST_F(GamePlayObjectTest, ListenersChangedByAListenerMidDeath) {
    GamePlayObjectBase* other = Spawn();
    // The order to expect: "first", then the forty listeners of the other object, whose death runs
    // to its end inside the first one's action, then "second". "third" and "added" must not
    // appear.
    Lines expected = {"first:killed:alive"};
    // If nested deaths shared one list of listeners, these forty would disturb the outer death's
    // three.
    for (int i = 0; i < 40; ++i) {
        const std::string label = "other" + std::to_string(i);
        other->gameObject().AddComponent<DeadProbe>()->label = label;
        expected.push_back(label + ":killed:alive");
    }
    expected.push_back("second:killed:alive");

    GamePlayObjectBase* g = Spawn();
    auto* first = g->gameObject().AddComponent<DeadProbe>();
    g->gameObject().AddComponent<DeadProbe>()->label = "second";
    auto* third = g->gameObject().AddComponent<DeadProbe>();
    first->label = "first";
    third->label = "third";
    // Runs inside g->SetHP(0), between the first listener and the second, so the references it
    // captures are still alive.
    first->action = [&] {
        other->SetHP(0);
        // Destroyed at once rather than at the end of the frame: the outer death still had this
        // listener ahead of it and must not call it any more.
        tw->DestroyImmediate(third);
        // Joins the object after its death has begun, so it is not among those told.
        g->gameObject().AddComponent<DeadProbe>()->label = "added";
    };
    g->SetHP(0);
    EXPECT_EQ(TakeJournal(), expected);
    EXPECT_TRUE(g->isDead);
    EXPECT_TRUE(other->isDead);
}

// ---- Play area and lifetime -----------------------------------------------------------------

TEST_F(GamePlayObjectTest, OutOfBounds) {
    struct Case {
        const char* name;
        bool deadIfOutOfBound;
        // Holding the first position does not count as a step of its own: index 0 is the step that
        // starts the object.
        std::vector<glm::vec2> positions; // one per physics step, the first at spawn
        int diesAtStep;                   // -1: never
    };
    const glm::vec2 in{0, 5};
    const glm::vec2 out{20, 5};
    // The grace time runs from the last step inside. With steps of 0.25 s and 0.5 s of grace, an
    // object inside at step 0 dies at step 2. If it is back inside at step 2, the count begins
    // again there and it dies at step 4. An object that has not yet been inside is not held to the
    // area at all.
    const Case cases[] = {
        {"never entered: never dies", true, {out, out, out, out, out, out}, -1},
        {"entered and left: dies after the grace time", true, {in, out, out, out}, 2},
        {"coming back restarts the grace time", true, {in, out, in, out, out, out}, 4},
        {"switched off: never dies", false, {in, out, out, out, out, out}, -1},
    };
    tw->time().fixedDeltaTime = 0.25;
    MakeLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spawn() would run a step of its own; attaching here makes the loop index equal to the
        // number of the step.
        auto detached = tw->CreateDetached("Stray");
        detached->transform().SetPosition({c.positions[0], 0});
        auto* g = detached->AddComponent<GamePlayObjectBase>();
        g->maxHP = g->initialHP = 10;
        g->deadIfOutOfBound = c.deadIfOutOfBound;
        g->outOfBoundSurvivalTime = 0.5f; // two steps
        tw->Attach(std::move(detached));
        int diedAt = -1;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            g->transform().SetPosition({c.positions[i], 0});
            tw.Step();
            // isDead stays true after the death, so the first step that shows it is kept and later
            // ones must not overwrite it.
            if (g->isDead && diedAt < 0)
                diedAt = static_cast<int>(i);
        }
        EXPECT_EQ(diedAt, c.diesAtStep);
        tw->DestroyImmediate(&g->gameObject());
    }
}

TEST_F(GamePlayObjectTest, PlayAreaSquareGrowsTowardsPlusXAndPlusYOnly) {
    struct Case {
        glm::vec2 position;
        bool inside;
    };
    // Play area x in [-5, 5], y in [0, 20]; the square is 1 wide.
    const Case cases[] = {
        {{-5.5f, 5}, true}, {{5.5f, 5}, false},  {{-6.5f, 5}, false}, {{4.5f, 5}, true},
        {{0, -0.5f}, true}, {{0, 20.5f}, false}, {{0, -1.5f}, false}, {{0, 19.5f}, true},
    };
    MakeLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
        // The empty braces make an empty function, which Spawn() skips. A new object is needed for
        // each case because hasEverInsideBound() remembers an earlier visit.
        GamePlayObjectBase* g = Spawn({}, c.position);
        EXPECT_EQ(g->hasEverInsideBound(), c.inside);
        tw->DestroyImmediate(&g->gameObject());
    }
}

TEST_F(GamePlayObjectTest, NoLevelNoPlayArea) {
    // The out-of-bounds death is switched on, yet without a level there is no area to enter, and
    // so none to have left.
    GamePlayObjectBase* g = Spawn([](GamePlayObjectBase& o) { o.deadIfOutOfBound = true; });
    tw.Steps(10);
    EXPECT_FALSE(g->hasEverInsideBound());
    EXPECT_FALSE(g->isDead);
    // Find() looks without creating; Instance() would make the very level whose absence is
    // checked.
    EXPECT_EQ(LevelInfo::Find(), nullptr) << "a gameplay object never makes a level";
}

TEST_F(GamePlayObjectTest, LifetimeEndsStrictlyAfterTheLifeSpan) {
    // Exact steps again, so that "exactly the life span" can be hit: the time left is 0.25 after
    // the second step and 0 after the third, and the object dies in the fourth. Unlike the
    // invulnerability window, the lifetime is not over at the boundary itself.
    tw->time().fixedDeltaTime = 0.25;
    MakeLevel();
    // Spawned in the first step; out of the play area from the second, with 0.75 s of grace,
    // so the lifetime (0.5 s) and the play area both end it in the fourth step.
    GamePlayObjectBase* g = Spawn([](GamePlayObjectBase& o) {
        o.lifeSpan = 0.5f;
        o.lifeEndAudioEvent = "gone";
        o.deadIfOutOfBound = true;
        o.outOfBoundSurvivalTime = 0.75f;
        o.gameObject().AddComponent<DeadProbe>()->label = "probe";
    });
    // Moved after Spawn() has run the first step, in which the object was inside. Without that
    // visit the area could not end it.
    g->transform().SetPosition({20, 5, 0});
    tw.Step();
    EXPECT_EQ(g->LifetimeRemain(), 0.25f);
    tw.Step();
    EXPECT_EQ(g->LifetimeRemain(), 0.0f);
    EXPECT_FALSE(g->isDead) << "exactly the life span";
    tw.Step();
    EXPECT_TRUE(g->isDead);
    // Two reasons to die fall into the same step, but one journal line and one sound show that the
    // death ran once.
    EXPECT_EQ(TakeJournal(), Lines{"probe:endOfLife:alive"});
    EXPECT_EQ(Posted("gone"), 1);
}

TEST_F(GamePlayObjectTest, DeathCompanions) {
    // A turret on a carrier: it blasts once and stays where it was when the carrier goes.
    GameObject* carrier = tw->CreateGameObject("Carrier");
    carrier->transform().SetPosition({3, 4, 0});
    GamePlayObjectBase* turret = Spawn([&](GamePlayObjectBase& o) {
        o.gameObject().AddComponent<DetechOnDied>();
        auto* explo = o.gameObject().AddComponent<ExploOnDead>();
        explo->exploWeapon = o.gameObject().AddComponent<VolleyCounter>();
        o.gameObject().AddComponent<ExploOnDead>(); // no weapon: nothing to fire
    });
    // The carrier stands at (3, 4) and the turret is then put at (4, 6) in the world, an offset of
    // (1, 2). Keeping that offset on detaching would move the turret to (1, 2); the check below
    // wants (4, 6).
    turret->transform().SetParent(&carrier->transform());
    turret->transform().SetPosition({4, 6, 0});
    turret->Dead(DeadCause::endOfLife);
    EXPECT_EQ(turret->GetComponent<VolleyCounter>()->volleys, 1);
    EXPECT_EQ(turret->gameObject().parent(), nullptr);
    EXPECT_EQ(turret->transform().position(), glm::vec3(4, 6, 0));

    GameObject* wreck = tw->CreateGameObject("Wreck");
    // The delay is bracketed from both sides: after 27 frames, 0.45 s, the wreck is still there,
    // and after 33 frames, 0.55 s, it is gone.
    wreck->AddComponent<DestroyAfterNSeconds>()->seconds = 0.5f;
    wreck->AddComponent<DamageBase>();
    engine::Ref<GameObject> ref(wreck);
    tw.Frames(27); // 0.45 s
    EXPECT_TRUE(ref);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error,
                                  "DamageBase not used anymore please check : Wreck"));
    tw.Frames(6);
    EXPECT_FALSE(ref);
}

// ---- Colliders, pool, flash, tint, tangent --------------------------------------------------

TEST_F(GamePlayObjectTest, OwnCollidersFollowInvulnerabilityAtTheNextStep) {
    // The second pass leaves invulnerableAlsoDisableCollider off and shows that the colliders then
    // stay enabled through both kinds of invulnerability.
    for (bool switching : {true, false}) {
        SCOPED_TRACE(switching ? "switching" : "not switching");
        GamePlayObjectBase* g = Spawn([&](GamePlayObjectBase& o) {
            o.invulnerableAlsoDisableCollider = switching;
            o.invulnerableTimeAfterTakeDamage = 0.05f;
            o.gameObject().AddComponent<engine::BoxCollider2D>();
            auto child = tw->CreateDetached("Wing");
            child->AddComponent<engine::BoxCollider2D>();
            tw->Attach(std::move(child), nullptr, &o.transform());
        });
        auto* own = g->GetComponent<engine::BoxCollider2D>();
        // The wing attached while configuring is the object's first child.
        auto* child = g->gameObject().children()[0]->GetComponent<engine::BoxCollider2D>();

        // Setting the flag does not touch the collider. The physics step brings the two into line,
        // so code that sets it sees the old state until then.
        g->invulnerable2 = true;
        EXPECT_TRUE(own->enabled()) << "not before the step";
        tw.Step();
        EXPECT_EQ(own->enabled(), !switching);
        EXPECT_TRUE(child->enabled()) << "children keep theirs";
        g->invulnerable2 = false;
        tw.Step();
        EXPECT_TRUE(own->enabled());

        g->SetHP(40); // opens the 0.05 s window
        tw.Step();
        EXPECT_EQ(own->enabled(), !switching);
        // The window was still open in the step before; within these three it runs out and the
        // collider returns without any further call.
        tw.Steps(3);
        EXPECT_TRUE(own->enabled());
        tw->DestroyImmediate(&g->gameObject());
    }
}

TEST_F(GamePlayObjectTest, PoolCallbacksClearDeathAndTheAreaAndRestartTheLifetime) {
    MakeLevel();
    GamePlayObjectBase* g = Spawn([](GamePlayObjectBase& o) {
        o.spawnAudioEvent = "spawn";
        o.lifeSpan = 10;
        o.gameObject().AddComponent<DeadProbe>()->label = "probe";
    });
    EXPECT_EQ(Posted("spawn"), 1) << "at start";
    // Lets some of the 10 s pass, so that a restarted lifetime can be told from one that merely
    // went on.
    tw.Steps(5);
    EXPECT_TRUE(g->hasEverInsideBound());
    g->SetHP(0);
    EXPECT_EQ(TakeJournal(), Lines{"probe:killed:alive"});
    const float remainBefore = g->LifetimeRemain();

    // The two callbacks share the reset: OnPooled() clears isDead and the memory of the play area,
    // and OnUnpooled() restarts the lifetime and posts the spawn sound again.
    g->OnPooled();
    EXPECT_FALSE(g->isDead);
    EXPECT_FALSE(g->hasEverInsideBound());
    g->OnUnpooled();
    EXPECT_EQ(Posted("spawn"), 2);
    EXPECT_GT(g->LifetimeRemain(), remainBefore);
    EXPECT_EQ(g->LifetimeRemain(), 10.0f);
    EXPECT_EQ(g->Hp(), 0) << "hit points are the subclass's to reset";

    // The hit points are still 0, so the second death is asked for directly and not through a
    // drop.
    g->Dead(DeadCause::endOfLife);
    EXPECT_EQ(TakeJournal(), Lines{"probe:endOfLife:alive"}) << "it can die again";
}

TEST_F(GamePlayObjectTest, ADropFlashesTheObjectForAFifthOfASecond) {
    GamePlayObjectBase* g = Spawn([&](GamePlayObjectBase& o) {
        o.gameObject().AddComponent<engine::SpriteRenderer>();
        o.gameObject().AddComponent<Flashing>();
    });
    auto* flashing = g->GetComponent<Flashing>();
    // Held as a reference, so the loop below reads the values as the flash writes them.
    const engine::Material& material = g->GetComponent<engine::SpriteRenderer>()->material();
    g->SetHP(60);
    EXPECT_FALSE(flashing->flashing) << "a heal does not flash";
    // A drop from 60 to 40; the heal before it was the opposite case.
    g->SetHP(40);
    EXPECT_TRUE(flashing->flashing);
    EXPECT_EQ(flashing->duration, 0.2f);
    EXPECT_EQ(flashing->frequency, 10.0f);
    // The bounds start at the wrong ends, so the samples themselves have to push them below 0.1
    // and above 0.9. A flash that stood still at any value would fail one of the two checks.
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 12; ++i) { // 0.2 s at 60 frames per second
        tw.Frame();
        lowest = std::min(lowest, material.GetFloat("Flashing"));
        highest = std::max(highest, material.GetFloat("Flashing"));
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
    // Two frames of slack beyond the 0.2 s. The material must then be back at 0, or the object
    // would stay tinted after the flash.
    tw.Frames(2);
    EXPECT_FALSE(flashing->flashing);
    EXPECT_EQ(material.GetFloat("Flashing"), 0.0f);

    g->flashingWhenHit = false;
    g->SetHP(30);
    EXPECT_FALSE(flashing->flashing);
}

TEST_F(GamePlayObjectTest, AnObjectSwitchedOffAndOnFlashesByTheFlashingItHasNow) {
    GamePlayObjectBase* g = Spawn(
        [&](GamePlayObjectBase& o) { o.gameObject().AddComponent<engine::SpriteRenderer>(); });
    GameObject& object = g->gameObject();
    // Raised first, so that the writes of 50, 40 and 30 below are all drops. At this point the
    // object has no Flashing.
    g->SetHP(60);
    // Added while off, as between two takes of a pooled copy.
    object.SetActive(false);
    auto* first = object.AddComponent<Flashing>();
    // Switching on is the moment at which the object looks up its Flashing again; a pointer kept
    // from before would be null here and stale after the removal below.
    object.SetActive(true);
    g->SetHP(50);
    EXPECT_TRUE(first->flashing);

    object.SetActive(false);
    // Destroyed at once while the object is off, so a remembered pointer would lead to freed
    // memory at the next drop.
    tw->DestroyImmediate(first);
    auto* second = object.AddComponent<Flashing>();
    object.SetActive(true);
    g->SetHP(40);
    EXPECT_TRUE(second->flashing) << "the replacement flashes, not the removed one";

    object.SetActive(false);
    tw->DestroyImmediate(second);
    object.SetActive(true);
    g->SetHP(30); // none left: nothing to flash, nothing stale to touch
    EXPECT_EQ(g->Hp(), 30);
}

TEST_F(GamePlayObjectTest, BuffTintOnEveryRendererOfTheObjectAndItsChildren) {
    GamePlayObjectBase* g = Spawn([&](GamePlayObjectBase& o) {
        o.gameObject().AddComponent<engine::SpriteRenderer>();
        for (const char* name : {"Wing", "Hidden"}) {
            auto part = tw->CreateDetached(name);
            part->AddComponent<engine::SpriteRenderer>();
            // "Hidden" is switched off, and the tint has to reach it too, or a part shown later
            // would appear without the colour.
            part->SetActive(std::string_view(name) == "Wing");
            tw->Attach(std::move(part), nullptr, &o.transform());
        }
    });
    std::vector<engine::SpriteRenderer*> renderers;
    // With true, inactive children are included, which makes three renderers: the object's own,
    // "Wing" and "Hidden".
    g->gameObject().GetComponentsInChildren(renderers, true);
    ASSERT_EQ(renderers.size(), 3u);
    BuffObj red;
    red.colorOverride = engine::Color(1, 0, 0, 1);
    BuffObj blue;
    blue.colorOverride = engine::Color(0, 0, 1, 1);
    // The colour and its switch are separate material values, so both are compared: after a
    // removal the colour is still there and the switch is 0.
    auto expectTint = [&](const engine::Color& color, float enable) {
        for (const engine::SpriteRenderer* r : renderers) {
            SCOPED_TRACE(r->gameObject().name());
            EXPECT_EQ(r->material().GetColor("BuffOverrideColor"), color);
            EXPECT_EQ(r->material().GetFloat("EnableBuffOverrideColor"), enable);
        }
    };

    g->SetBuffColorOverride(red);
    expectTint(red.colorOverride, 1);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Info,
                                  "[buff color] Drone set override color to "
                                  "RGBA(1.000, 0.000, 0.000, 1.000)"));
    // The newer tint replaces the older one; no stack of tints is kept.
    g->SetBuffColorOverride(blue);
    expectTint(blue.colorOverride, 1);
    // Red is removed while blue is showing. The removal writes red's own colour and turns the
    // switch off, so blue is lost as well.
    g->RemoveBuffColorOverride(red);
    expectTint(red.colorOverride, 0); // the blue one is not brought back
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Info,
                                  "[buff color] Drone removed override color "
                                  "RGBA(1.000, 0.000, 0.000, 1.000)"));
}

TEST_F(GamePlayObjectTest, TangentFollowsMovementAndKeepsItsLastDirection) {
    GamePlayObjectBase* g = Spawn();
    // Zero until the object has moved for the first time, so a caller cannot rely on a unit
    // vector.
    EXPECT_EQ(g->Tangent(), glm::vec2(0, 0));
    // From (0, 5) to (0, 8) is a move of (0, 3), which comes out as the unit vector (0, 1); the
    // later move of (-2, 0) gives (-1, 0).
    g->transform().SetPosition({0, 8, 0});
    tw.Frame();
    EXPECT_EQ(g->Tangent(), glm::vec2(0, 1));
    tw.Frame();
    EXPECT_EQ(g->Tangent(), glm::vec2(0, 1)) << "standing still keeps the last direction";
    g->transform().SetPosition({-2, 8, 0});
    tw.Frame();
    EXPECT_EQ(g->Tangent(), glm::vec2(-1, 0));
}

} // namespace
} // namespace Vexa
