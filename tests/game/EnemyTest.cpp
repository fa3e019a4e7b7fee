// Enemies: hits (super hits on bosses), what a death counts (statistics, combo, mission
// counters), firing events, formations of a leader and wingmen, the centipede's splits, the
// orbit, the two indicators, and a death listener that removes its own object.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/DamageBase.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/IDeadAware.h"
#include "game/combat/Meta.h"
#include "game/core/RunSummary.h"
#include "game/enemies/AttackIncomingIndicator.h"
#include "game/enemies/Centipede.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/ScreenEdgeIndicator.h"
#include "game/level/Combo.h"
#include "game/level/FiringEvent.h"
#include "game/level/LevelStatistics.h"
#include "game/movement/MovementComponent.h"
#include "game/movement/TrailingMovement.h"
#include "game/weapons/TracingTarget.h"
#include "game/weapons/WeaponBase.h"
#include "tests/game/AnyMission.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/BoundCases.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Notes the durations it is told to fire for.
class FiringProbe : public WeaponBase {
    ENGINE_OBJECT(FiringProbe)
public:
    // Gets one entry per call, so its size tells how often the weapon was started and its values
    // tell for how long.
    std::vector<float> fired;
    // Replaces the base method without calling it, so a start is recorded here and the base's own
    // firing code does not run.
    void FireForDuration(float duration) override { fired.push_back(duration); }
};
ENGINE_REFLECT(FiringProbe, WeaponBase, r) {}

// Removes its own object at once when it dies.
class SelfRemover : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(SelfRemover)
public:
    // The object owns this component, so `this` is gone when the call returns. Whoever calls the
    // listener must not touch the object or its components afterwards.
    void OnDead(DeadCause) override { world().DestroyImmediate(&gameObject()); }
};
ENGINE_REFLECT(SelfRemover, engine::Behaviour, r) {}

using test::AnyMission;

// Lends the game data a mission context for the length of one test and builds ready-made enemies
// for it. The context is a member of this fixture, so the loan has to end before the fixture does.
class EnemyTest : public test::GameFlowFixture {
protected:
    EnemyTest() {
        // Members are constructed before this body runs, so `missions` already exists although it
        // is declared further down.
        gm().gameData->SetMissionContext(&missions);
        gm().gameData->currentMissions = GameDataModel::StringList{"any"};
    }
    ~EnemyTest() override {
        // `missions` is destroyed right after this body, before the base fixture is torn down.
        // Without the reset the game data would keep a dangling pointer during that time. The
        // check covers a manager that is already gone.
        if (GameManager::Instance)
            GameManager::Instance->gameData->SetMissionContext(nullptr);
    }

    // An enemy of 100 hit points, started; `configure` runs before its creation hook.
    EnemyBase* Spawn(const char* name, const std::function<void(EnemyBase&)>& configure = {}) {
        GameObject* o = tw->CreateGameObject(name);
        // Kept inactive while it is put together: activation fires the creation hook, which then
        // sees the hit points and whatever `configure` set or added.
        o->SetActive(false);
        auto* e = o->AddComponent<EnemyBase>();
        e->maxHP = e->initialHP = 100;
        // The default argument is an empty std::function, and calling an empty one throws.
        if (configure)
            configure(*e);
        o->SetActive(true);
        // One step lets the enemy start, so callers get an enemy that is already running. Tests
        // that spawn in a row also move time on by one step per enemy, and that step clears away
        // enemies that died before it.
        tw.Step();
        return e;
    }

    AnyMission missions;
};

// ---- Hits -----------------------------------------------------------------------------------

TEST_F(EnemyTest, SuperHitsDoHalfDamageToBossesOnly) {
    struct Case {
        const char* name;
        bool isBoss;
        bool isSuper;
        bool dead;
        bool invulnerable2;
        // Hit points left from 100 after a hit of 100: 0 for full damage, 50 for half, 100 when
        // the hit is ignored.
        float hp;
    };
    const Case cases[] = {
        {"a super hit on a boss", true, true, false, false, 50},
        {"a plain hit on a boss", true, false, false, false, 0},
        {"a super hit on a normal enemy", false, true, false, false, 0},
        {"a dead boss ignores it", true, true, true, false, 100},
        {"forced invulnerability ignores it", true, true, false, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBase* e = Spawn("Enemy", [&](EnemyBase& o) {
            // Runs after Spawn has set 100, so 200 wins. The enemy then takes the hit at half of
            // its maximum.
            o.maxHP = o.initialHP = 200;
            o.isBoss = c.isBoss;
        });
        e->SetHP(100);
        // Set by hand instead of through Dead(), so nothing is counted or removed and the enemy is
        // still there to take the hit.
        e->isDead = c.dead;
        e->invulnerable2 = c.invulnerable2;
        DamageInfoBase hit;
        hit.baseDamage = 100;
        hit.isSuper = c.isSuper;
        e->TakeDamage(hit, nullptr);
        EXPECT_EQ(e->Hp(), c.hp);
        // No step runs between the hit and this line, so `e` is still valid in the cases that
        // reach 0. Removing it here keeps the cases apart.
        tw->DestroyImmediate(&e->gameObject());
    }
}

// ---- What a death counts --------------------------------------------------------------------

TEST_F(EnemyTest, ADeathCountsInTheStatisticsTheComboAndTheMissions) {
    struct Case {
        const char* name;
        DeadCause cause;
        bool isBoss;
        bool countEnemyKills;
        int killed;       // statistics
        // Starting from 3 tells the outcomes apart: 4 is a counted kill, 3 is untouched, 0 is a
        // reset.
        int comboKilled;  // towards the next level, from 3
        // How much this one death adds to the counter. A boss adds 1 even when it leaves alive,
        // while its escape still resets the combo.
        int killMissions; // "killgunship"
    };
    const Case cases[] = {
        {"a kill", DeadCause::killed, false, true, 1, 4, 1},
        {"a kill that does not count", DeadCause::killed, false, false, 0, 3, 1},
        {"an escape resets the combo", DeadCause::endOfLife, false, true, 0, 0, 0},
        {"an uncounted escape leaves it", DeadCause::endOfLife, false, false, 0, 3, 0},
        {"a boss leaving still counts for the missions", DeadCause::endOfLife, true, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Statistics and combo are shared instances that outlive a case. Clearing them lets the
        // checks below use absolute numbers.
        LevelStatistics::Clear();
        Combo::Reset();
        Combo::Instance().currentComboKilled = 3;
        // Mission progress is not cleared between cases, so the check compares it with this value.
        const int missionsBefore = gm().gameData->GetIntMissionProgress("killgunship");
        const int aliveBefore = LevelStatistics::Instance().onScreenEnemyCount;
        EnemyBase* e = Spawn("Gunship", [&](EnemyBase& o) {
            o.isBoss = c.isBoss;
            o.countEnemyKills = c.countEnemyKills;
            // The type "gunship" leads to the counter "killgunship". It is added before
            // activation, so it is in place when the enemy is created.
            o.gameObject().AddComponent<Meta>()->types = {"gunship"};
        });
        // Turns false once the object is destroyed. The raw `e` must not be used after the step
        // below.
        const engine::Ref<GameObject> object = &e->gameObject();
        EXPECT_EQ(LevelStatistics::Instance().enemySpawned, 1);
        EXPECT_EQ(LevelStatistics::Instance().onScreenEnemyCount, aliveBefore + 1);
        // The counts change inside this call. The object itself goes in the next step, and the
        // on-screen count is checked after that.
        e->Dead(c.cause);
        EXPECT_TRUE(e->isDead);
        EXPECT_EQ(LevelStatistics::Instance().enemyKilled, c.killed);
        EXPECT_EQ(Combo::Instance().currentComboKilled, c.comboKilled);
        EXPECT_EQ(gm().gameData->GetIntMissionProgress("killgunship") - missionsBefore,
                  c.killMissions);
        tw.Step();
        EXPECT_FALSE(object) << "an enemy without a leader removes itself";
        EXPECT_EQ(LevelStatistics::Instance().onScreenEnemyCount, aliveBefore);
    }
}

// Three deaths give one kill: the second enemy escapes and the third has `countEnemyKills` off.
TEST_F(EnemyTest, TheRunSummaryShowsTheLevelsKills) {
    StartLevel();
    Spawn("Killed")->Dead(DeadCause::killed);
    Spawn("Escaped")->Dead(DeadCause::endOfLife);
    Spawn("Uncounted", [](EnemyBase& o) { o.countEnemyKills = false; })->Dead(DeadCause::killed);
    EXPECT_EQ(RunSummary::Collect().kills, 1);
}

TEST_F(EnemyTest, KillsRaiseTheComboAndEscapesShowTheMissNotice) {
    // The test owns this template and the manager is only pointed at it, so it has to live until
    // the last escape below.
    auto notice = tw->CreateDetached("MissNotice");
    gm().comboMissAnnunce = notice.get();
    gm().comboMissTxt = "MISS";
    auto kill = [&](DeadCause cause) { Spawn("Drone")->Dead(cause); };
    std::vector<int> levels;
    for (int k = 1; k <= 60; ++k) {
        kill(DeadCause::killed);
        // The level is read at 10, 30 and 60 kills in total, which is 10, 20 and 30 more each
        // time. That pins the level at these totals, not the exact kill on which it rises.
        if (k == 10 || k == 30 || k == 60)
            levels.push_back(Combo::Instance().GetLevel());
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3}));

    // One escape takes the combo from level 3 straight to 0, not down by one level.
    kill(DeadCause::endOfLife);
    EXPECT_EQ(Combo::Instance().GetLevel(), 0);
    ASSERT_NE(gm().comboMissAnnunceTemp.get(), nullptr);
    // The first escape opens a window and counts 1. The next two follow one step apart, the step
    // that Spawn takes, so they fall into the same window and make 3.
    EXPECT_EQ(gm().mutipleMissNumberByTurn, 1);
    kill(DeadCause::endOfLife);
    kill(DeadCause::endOfLife);
    EXPECT_EQ(gm().mutipleMissNumberByTurn, 3) << "three escapes inside one window";
    // Turns 3 seconds into a number of fixed steps. The cast rounds down, but the half second
    // beyond the window leaves room for that.
    tw.Steps(static_cast<int>(3.0 / tw->time().fixedDeltaTime));
    kill(DeadCause::endOfLife);
    EXPECT_EQ(gm().mutipleMissNumberByTurn, 1) << "a new window after 2.5 s";
}

TEST_F(EnemyTest, AKillDropsABloodPackWhileTheManagerAsksForThem) {
    auto pack = tw->CreateDetached("BloodPack");
    gm().bloodPackPrefab = pack.get();
    // The round without a drop goes first, so a pack found in it could not be left over from the
    // other round.
    for (const bool drops : {false, true}) {
        SCOPED_TRACE(drops ? "asked" : "not asked");
        gm().spawnBloodPackAfterEnemyDead = drops;
        EnemyBase* e = Spawn("Drone");
        // Away from the origin, so a pack that was left at its default position would fail the
        // check below.
        e->transform().SetPosition({2, 7, 0});
        e->Dead(DeadCause::killed);
        // Looked up before another step runs, so the copy has to be made inside Dead(). The suffix
        // tells it from the template.
        GameObject* copy = tw->Find("BloodPack(Clone)");
        ASSERT_EQ(copy != nullptr, drops);
        if (copy) {
            EXPECT_EQ(copy->transform().position(), glm::vec3(2, 7, 0));
            // Takes the pack out of the world; the step after it clears away the dead enemy.
            tw->DestroyImmediate(copy);
        }
        tw.Step();
    }
}

TEST_F(EnemyTest, TheOldContactDamageLowersTheHitPointsAndIsLogged) {
    // Trigger contacts need the physics world, which this test installs for itself before the
    // colliders are made.
    engine::Physics2D::Install(tw.world());
    EnemyBase* e = Spawn("Target", [](EnemyBase& o) {
        o.gameObject().AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    });
    GameObject* spike = tw->CreateGameObject("Spike");
    // Inactive until its collider and damage are set, so the first contact already carries 30.
    spike->SetActive(false);
    spike->transform().SetPosition({0.2f, 0, 0});
    spike->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    spike->AddComponent<DamageBase>()->baseDamage = 30;
    spike->SetActive(true);
    // The spike stays in contact for all three steps. Damage on entry gives 100 - 30 = 70, while
    // damage on each step would leave 10.
    tw.Steps(3);
    EXPECT_EQ(e->Hp(), 70) << "once, on entry";
    // The log line is made of the enemy's name and the hit points it has left.
    EXPECT_TRUE(tw.log().Contains("Target 70"));
}

// ---- Firing ---------------------------------------------------------------------------------

TEST_F(EnemyTest, AFiringEventStartsTheNamedWeaponsOfTheEnemyAndItsChildren) {
    struct Case {
        // A comma-separated list. Empty means all the weapons, a name matches each weapon that has
        // it, and a name listed twice fires twice: "b,a,b" gives a 1, b 2, child a 1. An unknown
        // name starts nothing.
        const char* weaponNames;
        std::vector<std::size_t> fired; // per weapon: a, b, child a
    };
    const Case cases[] = {
        {"", {1, 1, 1}},
        {"a", {1, 0, 1}},
        {"b,a,b", {1, 2, 1}},
        {"c", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponNames);
        EnemyBase* e = Spawn("Turret");
        std::vector<FiringProbe*> weapons;
        for (const char* name : {"a", "b"}) {
            auto* w = e->gameObject().AddComponent<FiringProbe>();
            w->weaponName = name;
            weapons.push_back(w);
        }
        // The child's weapon shares the name "a" with one on the enemy, which shows that the
        // search reaches children and does not stop at the first match.
        GameObject* child = tw->CreateGameObject("Barrel");
        child->transform().SetParent(&e->transform(), false);
        weapons.push_back(child->AddComponent<FiringProbe>());
        // The order of `weapons` has to match the columns of `fired`: a, b, child a.
        weapons.back()->weaponName = "a";
        auto* event = e->gameObject().AddComponent<FiringEvent>();
        event->firingDuration = 1.5f;
        event->weaponNames = c.weaponNames;
        float t = 0;
        event->OnTriggered(t, &e->gameObject(), nullptr);
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            EXPECT_EQ(weapons[i]->fired.size(), c.fired[i]) << "weapon " << i;
            // Each recorded start must carry the event's own duration, also when a weapon is
            // started twice.
            for (float d : weapons[i]->fired)
                EXPECT_EQ(d, 1.5f);
        }
        tw->DestroyImmediate(&e->gameObject());
    }
}

// ---- Formations -----------------------------------------------------------------------------

TEST_F(EnemyTest, KillingALeaderKillsItsWingmenWithTheSameCause) {
    for (const DeadCause cause : {DeadCause::killed, DeadCause::endOfLife}) {
        SCOPED_TRACE(std::string(engine::EnumName(cause)));
        LevelStatistics::Clear();
        EnemyBase* a = Spawn("WingA");
        EnemyBase* b = Spawn("WingB");
        // Stands between the two real wingmen so that the list will hold an empty entry in the
        // middle. WingB dies only if the leader goes on past it.
        GameObject* gone = tw->CreateGameObject("Gone");
        EnemyBase* leader = Spawn("Leader", [&](EnemyBase& o) {
            o.killWingman = true;
            o.wingmans = {&a->gameObject(), gone, &b->gameObject()};
        });
        // The links are kept on both sides and set separately: the leader lists its wingmen, and a
        // wingman knows its leader.
        a->leader = b->leader = &leader->gameObject();
        // Destroyed after the leader has started. Its entry becomes null but keeps its place in
        // the list.
        tw->DestroyImmediate(gone);
        // Drops earlier messages, so the warning checked below comes from the leader's death.
        tw.log().Clear();
        leader->Dead(cause);
        EXPECT_TRUE(a->isDead);
        EXPECT_TRUE(b->isDead);
        EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "Leader wingman is null"));
        // The wingmen die with the leader's cause: `killed` counts the leader and both wingmen, 3
        // in all, and `endOfLife` counts none.
        EXPECT_EQ(LevelStatistics::Instance().enemyKilled, cause == DeadCause::killed ? 3 : 0);
        // The list goes from three entries to the null one. It shrinks while the leader's Dead()
        // is still working through its wingmen, so the loop there must cope with entries vanishing
        // under it.
        EXPECT_TRUE(leader->wingmans.size() == 1 && !leader->wingmans[0])
            << "the wingmen left the list as they died";
        tw.Step();
    }
}

TEST_F(EnemyTest, AWingmanDyingTellsItsLeaderAndCanTakeItDown) {
    struct Case {
        const char* name;
        bool wingmanKillsLeader; // the wingman lists the leader as its own wingman
        bool leaderDies;
    };
    const Case cases[] = {
        {"the leader only forgets it", false, false},
        {"listing each other: both die, once each", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelStatistics::Clear();
        // The leader has the flag in both cases, yet in the first it survives: `killWingman` works
        // from an enemy to the ones it lists, not back up to its leader.
        EnemyBase* leader = Spawn("Leader", [](EnemyBase& o) { o.killWingman = true; });
        EnemyBase* wingman = Spawn("Wingman");
        leader->wingmans = {&wingman->gameObject()};
        wingman->leader = &leader->gameObject();
        // Closes the circle, with each enemy leader and wingman of the other. The wingman's death
        // kills the leader, whose own death leads back to the wingman.
        if (c.wingmanKillsLeader) {
            wingman->killWingman = true;
            wingman->wingmans = {&leader->gameObject()};
            leader->leader = &wingman->gameObject();
        }
        const engine::Ref<GameObject> leaderObject = &leader->gameObject();
        wingman->Dead(DeadCause::killed);
        EXPECT_TRUE(leader->wingmans.empty());
        EXPECT_EQ(leader->isDead, c.leaderDies);
        // 2 means that each death was counted once. A death that ran again on the way round the
        // circle would raise it.
        EXPECT_EQ(LevelStatistics::Instance().enemyKilled, c.leaderDies ? 2 : 1);
        tw.Step();
        EXPECT_EQ(!leaderObject, c.leaderDies);
        // A surviving leader is removed by hand so that it does not stay in the world for the next
        // case.
        if (leaderObject)
            tw->DestroyImmediate(leaderObject.get());
    }
}

TEST_F(EnemyTest, AWingmanWhoseLifeTheLeaderOwnsStaysUntilTheLeaderGoes) {
    EnemyBase* leader = Spawn("Leader");
    EnemyBase* wingman = Spawn("Wingman", [&](EnemyBase& o) {
        // Set before activation, so the wingman already knows on creation that its leader decides
        // when it goes.
        o.leader = &leader->gameObject();
        o.lifeManagedByLeader = true;
    });
    leader->wingmans = {&wingman->gameObject()};
    const engine::Ref<GameObject> wingmanObject = &wingman->gameObject();
    const engine::Ref<GameObject> leaderObject = &leader->gameObject();
    wingman->Dead(DeadCause::killed);
    // The wingman leaves the list when it dies although its object stays. Its later removal
    // therefore cannot depend on the leader's list.
    EXPECT_TRUE(leader->wingmans.empty());
    // One step removes an ordinary dead enemy; three show that this one is really being kept.
    tw.Steps(3);
    ASSERT_TRUE(wingmanObject) << "a dead wingman stays while its leader lives";
    EXPECT_TRUE(wingman->isDead);
    leader->Dead(DeadCause::killed);
    // A single step has to take both objects away, the leader and the wingman that waited for it.
    tw.Step();
    EXPECT_FALSE(leaderObject);
    EXPECT_FALSE(wingmanObject);
}

// ---- Centipede ------------------------------------------------------------------------------

class CentipedeTest : public EnemyTest {
protected:
    CentipedeTest() {
        headTemplate = Segment("Head");
        bodyTemplate = Segment("Body");
    }

    // Builds a detached template for a head or a body. The caller owns it, and the centipede is
    // handed a plain pointer to copy from.
    std::unique_ptr<GameObject> Segment(const char* name) {
        auto t = tw->CreateDetached(name);
        auto* e = t->AddComponent<EnemyBase>();
        e->maxHP = e->initialHP = 1;
        // The same flag keeps a dead wingman in the world while its leader lives. The split test
        // still expects a dead segment to be gone after one step, with the centipede alive.
        e->lifeManagedByLeader = true;
        t->AddComponent<TrailingMovement>()->footprintRecordingSpan = 0.2f;
        return t;
    }

    // Builds a centipede with `length` bodies and steps once, so its chain can be read on return.
    // The head is extra: Make(3) gives four segments.
    Centipede* Make(int length) {
        GameObject* o = tw->CreateGameObject("Centipede");
        o->SetActive(false);
        o->transform().SetPosition({1, 10, 0});
        auto* c = o->AddComponent<Centipede>();
        // Switches off kill counting for the centipede object itself; the segments have their own
        // setting.
        c->countEnemyKills = false;
        c->headPrefab = headTemplate.get();
        c->bodyPrefab = bodyTemplate.get();
        c->initialLength = length;
        c->spacing = 0.5f;
        o->SetActive(true);
        tw.Step();
        return c;
    }

    // Returns the segment that `segment` trails, the next one towards the head. For the first body
    // this is the head. The segment must have a TrailingMovement.
    static GameObject* FollowedBy(GameObject* segment) {
        return segment->GetComponent<TrailingMovement>()->followingObject.get();
    }

    // The templates belong to the fixture and stay alive for the whole test, since a centipede
    // holds pointers to them.
    std::unique_ptr<GameObject> headTemplate;
    std::unique_ptr<GameObject> bodyTemplate;
};

TEST_F(CentipedeTest, BuildsAChainOfSegmentsThatFollowOneAnother) {
    Centipede* c = Make(3);
    ASSERT_TRUE(c->head);
    ASSERT_EQ(c->bodies.size(), 3u);
    // The leader of a segment is the centipede object, not the segment in front. Who follows whom
    // is a separate link, checked below.
    EXPECT_EQ(c->head->GetComponent<EnemyBase>()->leader.get(), &c->gameObject());
    EXPECT_EQ(FollowedBy(c->bodies[0].get()), c->head.get());
    EXPECT_EQ(FollowedBy(c->bodies[2].get()), c->bodies[1].get());
    EXPECT_EQ(c->bodies[1]->GetComponent<EnemyBase>()->leader.get(), &c->gameObject());
    EXPECT_NEAR(glm::length(c->dir), 1.0f, 1e-5f);
}

TEST_F(CentipedeTest, ASegmentDyingSplitsTheChainBehindIt) {
    struct Case {
        const char* name;
        // An index into `bodies`. The dead body becomes a new head, so with five bodies the first
        // chain keeps `killed` of them and the new one gets 4 - `killed`. Killing 2 keeps 0 and 1
        // and moves 3 and 4; killing 4 leaves nothing to move.
        int killed; // -1: the head
        std::size_t firstKeeps;
        std::size_t newBodies; // 0: no new centipede
    };
    const Case cases[] = {
        {"the head takes the whole chain", -1, 0, 0},
        {"a middle segment", 2, 2, 2},
        {"the first segment", 0, 0, 4},
        {"the last segment splits nothing", 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Centipede* centipede = Make(5);
        const engine::Ref<GameObject> first = &centipede->gameObject();
        // A copy of the list, because the centipede's own list changes in the split. The
        // references also show later which segments are gone.
        std::vector<engine::Ref<GameObject>> segments(centipede->bodies);
        const engine::Ref<GameObject> head = centipede->head;
        GameObject* victim = c.killed < 0 ? head.get() : segments[c.killed].get();
        const engine::Ref<GameObject> victimRef = victim;
        // Read before the death, as the segment no longer exists after the step.
        const glm::vec3 diedAt = victim->transform().position();
        victim->GetComponent<EnemyBase>()->Dead(DeadCause::killed);
        tw.Step();
        EXPECT_FALSE(victimRef);
        Centipede* split = nullptr;
        // A new centipede is found by this exact name, so the spelling here has to match the one
        // it is given.
        if (GameObject* o = tw->Find("splited centipede"))
            split = o->GetComponent<Centipede>();
        // Without its head the whole centipede goes, bodies included, and nothing splits off.
        if (c.killed < 0) {
            EXPECT_FALSE(first);
            for (const auto& s : segments)
                EXPECT_FALSE(s);
            EXPECT_EQ(split, nullptr);
            continue;
        }
        ASSERT_TRUE(first);
        EXPECT_TRUE(head);
        ASSERT_EQ(centipede->bodies.size(), c.firstKeeps);
        for (std::size_t k = 0; k < c.firstKeeps; ++k)
            EXPECT_EQ(centipede->bodies[k], segments[k]);
        if (c.newBodies == 0) {
            EXPECT_EQ(split, nullptr);
        } else {
            ASSERT_NE(split, nullptr);
            EXPECT_TRUE(split->initialized);
            ASSERT_TRUE(split->head);
            // Compared exactly although a step has passed: the new head stands where the segment
            // died.
            EXPECT_EQ(split->head->transform().position(), diedAt);
            EXPECT_EQ(split->head->GetComponent<EnemyBase>()->leader.get(), &split->gameObject());
            ASSERT_EQ(split->bodies.size(), c.newBodies);
            for (std::size_t k = 0; k < c.newBodies; ++k) {
                GameObject* moved = split->bodies[k].get();
                // The bodies behind the gap are moved, not built anew, and keep their order. With
                // `killed` 2, the new chain's body 0 is the old segment 3.
                EXPECT_EQ(moved, segments[c.killed + 1 + k].get());
                // The leader has to change to the new centipede, otherwise the death of a moved
                // body would be reported to the old one.
                EXPECT_EQ(moved->GetComponent<EnemyBase>()->leader.get(), &split->gameObject());
            }
            EXPECT_EQ(FollowedBy(split->bodies[0].get()), split->head.get());
            // Killing the new head removes the split chain only.
            split->head->GetComponent<EnemyBase>()->Dead(DeadCause::killed);
            tw.Step();
            EXPECT_EQ(tw->Find("splited centipede"), nullptr);
        }
        // Shows that the first chain still dies with its head after a split, and clears the world
        // for the next case, where the lookup by name must not find an old chain.
        centipede->head->GetComponent<EnemyBase>()->Dead(DeadCause::killed);
        tw.Step();
        EXPECT_FALSE(first);
    }
}

TEST_F(CentipedeTest, TheNewHeadGoesOnAlongTheDeadSegmentsTrail) {
    Centipede* c = Make(3);
    GameObject* head = c->head.get();
    // The head flies down for a while; the segments trail it.
    for (int i = 0; i < 30; ++i) {
        // Over 30 steps the head covers 1.5 to the right and 3 down, which gives the bodies behind
        // it a path to record.
        head->transform().SetPosition(head->transform().position() + glm::vec3(0.05f, -0.1f, 0));
        tw.Step();
    }
    GameObject* dying = c->bodies[1].get();
    // A copy, because the segment and its footprints are gone once its death has been dealt with.
    const std::vector<Trailfootprint> trail = dying->GetComponent<TrailingMovement>()->footprints();
    // With a single footprint the last check could not tell a kept trail from a fresh one.
    ASSERT_GT(trail.size(), 1u);
    dying->GetComponent<EnemyBase>()->Dead(DeadCause::killed);
    // No step lies between the death and this lookup, so the split has to happen inside Dead().
    // The trail is compared before the new head has started.
    Centipede* split = tw->Find("splited centipede")->GetComponent<Centipede>();
    const TrailingMovement* taken = split->head->GetComponent<TrailingMovement>();
    ASSERT_EQ(taken->footprints().size(), trail.size());
    EXPECT_EQ(taken->footprints().front().position, trail.front().position);
    // The new head starts in this step. A start that cleared the footprints would undo the trail
    // handed over.
    tw.Step();
    EXPECT_GT(taken->footprints().size(), 1u) << "its start kept the trail";
}

// ---- Orbit ----------------------------------------------------------------------------------

TEST_F(EnemyTest, EnemyMovementOrbitsFromItsStartAngle) {
    GameObject* centre = tw->CreateGameObject("Centre");
    centre->transform().SetPosition({2, 3, 0});
    GameObject* o = tw->CreateGameObject("Orbiter");
    o->SetActive(false);
    // The depth of 4 differs from the centre's 0, which shows that the orbit moves x and y and
    // leaves z alone.
    o->transform().SetPosition({0, 0, 4});
    auto* m = o->AddComponent<EnemyMovement>();
    m->rotateAroundObject = centre;
    m->orbitSize = 2;
    m->startAngle = 90;
    m->rotateSpeed = 1;
    m->selfRotating = true;
    o->SetActive(true);
    tw.Step();
    // 90 degrees is to the right of the centre (clockwise from straight above).
    const glm::vec3 p = o->transform().position();
    // The angle is measured from straight above: x = 2 + 2 * sin(90) = 4 and y = 3 + 2 * cos(90) =
    // 3.
    EXPECT_NEAR(p.x, 4, 1e-4f);
    EXPECT_NEAR(p.y, 3, 1e-4f);
    EXPECT_EQ(p.z, 4);
    // After one step the position still shows the start angle, while `currentAngle` is already one
    // step on, at a speed of 1 radian per second. So the object is placed first and the angle
    // moves afterwards.
    const float angle = glm::radians(90.0f) + static_cast<float>(tw->time().fixedDeltaTime);
    EXPECT_NEAR(m->currentAngle, angle, 1e-5f);
    // The rotation uses the advanced angle. Adding 360 keeps the value positive for fmod: at 90
    // degrees, -90 + 180 + 360 = 450 becomes 90, which turns the object's up axis to the left,
    // towards the centre.
    EXPECT_NEAR(o->transform().eulerZ(), std::fmod(-glm::degrees(angle) + 180 + 360, 360.0f),
                1e-3f);
}

// ---- Indicators -----------------------------------------------------------------------------

TEST_F(EnemyTest, TheEdgeIndicatorStandsOnTheBorderTowardsItsTarget) {
    // The camera sees x in [-5, 5], y in [45, 55].
    GameObject* rig = tw->CreateGameObject("GameCamera");
    rig->transform().SetPosition({0, 50, -10});
    auto* camera = rig->AddComponent<engine::Camera>();
    // Half the visible height, so the view reaches from 45 to 55 around y = 50.
    camera->orthographicSize = 5;
    // Taken from the camera's aspect, so the cases below hold for a view of another shape too.
    const float halfWidth = 5 * camera->aspect();
    // The manager holds the camera's object, not the component. The indicator is given no camera
    // here and has to find it from this.
    gm().currentCamera = rig;
    GameObject* target = tw->CreateGameObject("Attacker");
    GameObject* mark = tw->CreateGameObject("Mark");
    mark->transform().SetPosition({0, 0, 2});
    auto* sprite = mark->AddComponent<engine::SpriteRenderer>();
    auto* indicator = mark->AddComponent<ScreenEdgeIndicator>();
    indicator->indicatingTarget = target;
    struct Case {
        const char* name;
        glm::vec2 target;
        bool shown;
        glm::vec2 at;
        // Counter-clockwise from pointing up, so right is 270 and left is 90. A value of -1 leaves
        // the rotation unchecked.
        float rotation; // degrees
    };
    // The mark stands where the line from the view's centre to the target crosses the border. For
    // the target at (halfWidth, 60) the line rises 10 and meets the top edge after 5, halfway, so
    // x is halfWidth / 2. A target exactly on the border counts as visible and gets no mark.
    const Case cases[] = {
        {"above", {0, 70}, true, {0, 55}, 0},
        {"below", {0, 30}, true, {0, 45}, 180},
        {"right", {3 * halfWidth, 50}, true, {halfWidth, 50}, 270},
        {"left", {-3 * halfWidth, 50}, true, {-halfWidth, 50}, 90},
        {"above right, steeper than the corner", {halfWidth, 60}, true, {halfWidth / 2, 55}, -1},
        {"inside", {1, 51}, false, {}, 0},
        {"exactly on the right border", {halfWidth, 50}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->transform().SetPosition({c.target, 0});
        // Put back for each case, so a position left from the one before cannot pass the check.
        mark->transform().SetPosition({0, 0, 2});
        tw.Frame();
        EXPECT_EQ(sprite->enabled(), c.shown);
        // A hidden mark has no place to check; its `at` is just a filler.
        if (!c.shown)
            continue;
        const glm::vec3 p = mark->transform().position();
        EXPECT_NEAR(p.x, c.at.x, 1e-3f);
        EXPECT_NEAR(p.y, c.at.y, 1e-3f);
        EXPECT_EQ(p.z, 2) << "keeps its own depth";
        if (c.rotation >= 0)
            EXPECT_NEAR(mark->transform().eulerZ(), c.rotation, 1e-3f);
    }
    EXPECT_EQ(indicator->camera.get(), camera) << "found under the current camera object";

    // The target is again straight below, which gave 180 degrees before. Now the mark must still
    // move to the lower edge but keep its 30.
    indicator->fixRotation = true;
    mark->transform().SetEulerZ(30);
    target->transform().SetPosition({0, 30, 0});
    tw.Frame();
    EXPECT_NEAR(mark->transform().position().y, 45, 1e-3f);
    EXPECT_NEAR(mark->transform().eulerZ(), 30, 1e-3f) << "a fixed indicator keeps its rotation";
}

TEST_F(EnemyTest, TheAttackMarkTracksItsAttackerAndGoesWithIt) {
    GameObject* attacker = tw->CreateGameObject("Attacker");
    attacker->transform().SetPosition({0, 10, 0});
    auto* mover = attacker->AddComponent<MovementComponent>();
    auto* homing = attacker->AddComponent<TracingTarget>();
    GameObject* mark = tw->CreateGameObject("Mark");
    auto* animator = mark->AddComponent<engine::Animator>();
    auto* indicator = mark->AddComponent<AttackIncomingIndicator>();
    indicator->animator = animator;
    indicator->maxDistance = 20;
    // Links both sides: the mark takes the attacker's movement as its source, and the attacker's
    // homing is aimed at the mark.
    indicator->OnSpawned(attacker);
    EXPECT_EQ(indicator->src.get(), mover);
    EXPECT_EQ(homing->tracingTarget.get(), mark);

    struct Case {
        float attackerY;
        float progress;
    };
    const engine::Ref<GameObject> markRef = mark;
    // Progress is the distance divided by `maxDistance` and stops at 1: 10 / 20 = 0.5, 40 / 20 = 2
    // becomes 1, and 0 gives 0.
    for (const Case c : {Case{10, 0.5f}, Case{40, 1}, Case{0, 0}}) {
        attacker->transform().SetPosition({0, c.attackerY, 0});
        tw.Step();
        EXPECT_NEAR(animator->GetFloat("progress"), c.progress, 1e-5f) << c.attackerY;
    }
    // Switched off, not destroyed. The mark has to check whether its attacker is active, as a test
    // for a missing object would not notice this.
    attacker->SetActive(false);
    tw.Step();
    EXPECT_FALSE(markRef) << "an inactive attacker takes its mark away";
}

// ---- A listener removing its own object -----------------------------------------------------

TEST_F(EnemyTest, ADeathListenerMayRemoveItsObjectAtOnce) {
    // Both classes run the same steps, because an enemy's death does more work around its
    // listeners than the plain object has to.
    for (const bool enemy : {false, true}) {
        SCOPED_TRACE(enemy ? "enemy" : "gameplay object");
        GameObject* o = tw->CreateGameObject("Doomed");
        o->SetActive(false);
        GamePlayObjectBase* g =
            enemy ? o->AddComponent<EnemyBase>() : o->AddComponent<GamePlayObjectBase>();
        g->maxHP = g->initialHP = 10;
        // The object also asks to be destroyed after its death, so the listener's removal comes on
        // top of the one its own death leads to.
        g->destroyAfterDead = true;
        o->AddComponent<SelfRemover>();
        o->SetActive(true);
        tw.Step();
        const engine::Ref<GameObject> ref = o;
        // The listener runs inside this call, so `g` is dangling on return and just the reference
        // may be used. The death code has to stop touching the object once the listener has
        // removed it.
        g->SetHP(0); // a kill through the hit points, as a shot makes it
        EXPECT_FALSE(ref);
        // Work left over from the death must cope with the object being gone when the world moves
        // on.
        tw.Step();
    }
}

// ---- The game's data -------------------------------------------------------------------------

TEST_F(EnemyTest, TheGauntletsFormationAndCentipedeAreWired) {
    // Loads the game's real project data, so a wrong link in a level's file fails here and not
    // just in play.
    engine::DataStore store(tw.world(), engine::test::TestWorld::DataRoot());
    store.LoadProject();
    GameObject* gauntlet = store.Template("levels/level1/gauntlet");
    ASSERT_NE(gauntlet, nullptr);
    // Gives null for a path that does not exist, so a renamed object ends in a failed assertion
    // instead of a crash.
    auto find = [&](std::string_view path) -> GameObject* {
        engine::Transform* t = gauntlet->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
    GameObject* leader = find("EscortedGunship/FlightLeader");
    ASSERT_NE(leader, nullptr);
    const auto* flight = leader->GetComponent<EnemyBase>();
    EXPECT_TRUE(flight->killWingman);
    ASSERT_EQ(flight->wingmans.size(), 2u);
    for (const char* wing : {"EscortedGunship/WingL", "EscortedGunship/WingR"}) {
        SCOPED_TRACE(wing);
        GameObject* wingman = find(wing);
        ASSERT_NE(wingman, nullptr);
        // The order of the two wingmen in the list does not matter.
        EXPECT_TRUE(flight->wingmans[0].get() == wingman || flight->wingmans[1].get() == wingman);
        // Both directions have to be wired in the data: the leader's list lets it take its wingmen
        // down, and this link lets a wingman tell its leader of its death.
        EXPECT_EQ(wingman->GetComponent<EnemyBase>()->leader.get(), leader);
        EXPECT_EQ(wingman->GetComponent<EnemyMovement>()->rotateAroundObject.get(), leader);
    }

    // The centipede builds its chain from its templates, the head marked at the screen's edge.
    GameObject* centipedeTemplate = store.Template("levels/common/centipede");
    ASSERT_NE(centipedeTemplate, nullptr);
    // The chain is built at run time, so the template has to be copied into the world and stepped
    // before there is a head to look at.
    GameObject* copy = tw->Instantiate(*centipedeTemplate);
    tw.Step();
    const auto* centipede = copy->GetComponent<Centipede>();
    ASSERT_TRUE(centipede->head);
    EXPECT_EQ(centipede->bodies.size(), 6u);
    const auto* mark = centipede->head->GetComponentInChildren<ScreenEdgeIndicator>();
    ASSERT_NE(mark, nullptr);
    // The mark has to point at this living head, not at the template it was copied from.
    EXPECT_EQ(mark->indicatingTarget.get(), centipede->head.get());
}

// ---- Bad data -------------------------------------------------------------------------------

TEST(EnemyData, BadValuesNameTheirFileAndField) {
    using engine::test::BoundCase;
    using engine::test::BoundOutcome;
    // Messages name the file, the path to the field, the rule and the value found. A negative
    // length or a wrong type is an error, while a negative orbit or mark range is just a warning.
    const BoundCase cases[] = {
        {"a centipede of negative length",
         R"("components": [{"type": "Centipede", "initialLength": -1}])", BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/initialLength: must be at least 0, got -1"},
        {"a negative orbit", R"("components": [{"type": "EnemyMovement", "orbitSize": -2}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/orbitSize: must be at least 0, got -2"},
        {"a negative mark range",
         R"("components": [{"type": "AttackIncomingIndicator", "maxDistance": -1}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/maxDistance: must be at least 0, got -1"},
        {"a wingman list that is not a list",
         R"("components": [{"type": "EnemyBase", "wingmans": 3}])", BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/wingmans: expected an array, got number"},
    };
    engine::test::ExpectBoundCases(cases);
}

} // namespace
} // namespace Vexa
