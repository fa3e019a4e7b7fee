// The level's progress: sections joining and putting their marked objects to sleep, the speed
// ramp, waking, holds by key objects and screens, delay objects carrying pending enemies, the
// level end told to the fighter, progress actions, and what bad section data does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/FighterBase.h"
#include "game/combat/IDeadAware.h"
#include "game/level/EnemySpawnIndicator.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDelay.h"
#include "game/level/LevelSectionInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/level/ProgressAction.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/TestWorld.h"

namespace Vexa {

// Records the causes of its object's deaths.
class LevelDeathProbe : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(LevelDeathProbe)
public:
    // Kept as a list rather than a last value, so a second death would show up as a second entry;
    // the progress action test compares it with exactly one cause.
    std::vector<DeadCause> causes;
    void OnDead(DeadCause cause) override { causes.push_back(cause); }
};
ENGINE_REFLECT(LevelDeathProbe, engine::Behaviour, r) {}

// Reads the level progress in its own physics step (default order).
class LevelProgressProbe : public engine::Behaviour {
    ENGINE_OBJECT(LevelProgressProbe)
public:
    // Stays at -1 until the first physics step, so a probe that never ran cannot match the
    // progress of a level that has moved.
    float seen = -1;

private:
    // The result of Find() is used unchecked, so a level has to be in place before the first step
    // that runs this probe.
    void FixedUpdate() override { seen = LevelInfo::Find()->progress; }
};
ENGINE_REFLECT(LevelProgressProbe, engine::Behaviour, r) {}

namespace {

using engine::GameObject;

// Builds section templates and places them as the level loader does, at the level's height.
class SectionBuilder {
public:
    explicit SectionBuilder(engine::test::TestWorld& tw) : tw_(tw) {}

    // A section of `height` running at `speed` at every difficulty.
    GameObject& Template(const std::string& name, float height, float speed) {
        // The builder owns the detached root. The vector holds pointers, so the reference returned
        // here stays valid when later templates make the vector grow; it ends with the builder.
        GameObject& root = *templates_.emplace_back(tw_->CreateDetached(name));
        auto* info = root.AddComponent<LevelSectionInfo>();
        info->height = height;
        // The same value goes into all four fields, so a test that doesn't care about difficulty
        // gets one speed. Tests that do care overwrite single fields before placing the section.
        info->levelProgressSpeed = info->levelProgressSpeed_1 = info->levelProgressSpeed_2 =
            info->levelProgressSpeed_3 = speed;
        return root;
    }
    GameObject& Child(GameObject& parent, const std::string& name, glm::vec3 local = {}) {
        auto child = tw_->CreateDetached(name);
        child->transform().SetLocalPosition(local);
        // Ownership moves into the parent's hierarchy, so templates_ needs to keep the roots and
        // nothing below them.
        return *tw_->Attach(std::move(child), nullptr, &parent.transform());
    }
    // A marked child of a section template.
    EnemySpawnIndicator& Marked(GameObject& section, const std::string& name, float mark,
                                bool relative = false, float y = 0) {
        // `mark` is counted from the section's own bottom when fixed, and from the object's height
        // when `relative`; `y` therefore shifts the waking point of a relative mark but not of a
        // fixed one.
        auto* indicator = Child(section, name, {0, y, 0}).AddComponent<EnemySpawnIndicator>();
        indicator->_spawnProgress = mark;
        indicator->relative = relative;
        return *indicator;
    }
    // The copy of `section` on top of the level so far.
    LevelSectionInfo& Place(const GameObject& section) {
        // Instance() makes the level if there is none yet. Tests on the LevelProgress fixture rely
        // on this: their first Place() brings the level into being.
        LevelInfo* level = LevelInfo::Instance();
        // The height is read before the copy exists, because joining raises it: sections of 100
        // and 80 land at 0 and 100, and the level is then 180 high. The order of the Place() calls
        // is thus the order of the stack, and a template must be complete before it is placed.
        GameObject* copy =
            tw_->Instantiate(section, glm::vec3(0, level->Height(), 0), glm::quat(1, 0, 0, 0));
        return *copy->GetComponent<LevelSectionInfo>();
    }

private:
    engine::test::TestWorld& tw_;
    std::vector<std::unique_ptr<GameObject>> templates_;
};

// Gives each test a fresh world and a builder for it. The level itself comes with the first
// section placed. The statistics are reached through static calls rather than through the world,
// so the constructor empties them, and the total with them, for the tests that compare exact
// counts.
class LevelProgress : public ::testing::Test {
protected:
    LevelProgress() {
        LevelStatistics::Clear();
        LevelStatistics::SetTotalEnemyCount(0);
    }

    LevelInfo& level() { return *LevelInfo::Instance(); }
    // The live object of that name, dormant ones included.
    GameObject* Copy(const std::string& name) {
        std::vector<engine::Transform*> all;
        // Inactive objects must be included, since marked objects sleep from the moment their
        // section joins. The first match wins, so names looked up this way should be unique in a
        // test; a section's root is renamed with "(Clone)", while its children keep their names.
        tw->FindObjectsOfType(all, true);
        for (engine::Transform* t : all)
            if (t->gameObject().name() == name)
                return &t->gameObject();
        return nullptr;
    }
    static float Mark(const GameObject& o) {
        return o.GetComponent<EnemySpawnIndicator>()->spawnProgress();
    }
    FighterBase& Fighter(const std::string& name = "Fighter") {
        GameObject* root = tw->CreateGameObject(name);
        auto* fighter = root->AddComponent<FighterBase>();
        // The tag sits below the fighter, as on the assembled ship.
        GameObject* body = tw->CreateGameObject("Body");
        body->transform().SetParent(&root->transform());
        body->SetTag("Player");
        return *fighter;
    }
    // Steps until `done` holds, at most `limit` steps; the number of steps taken, or −1.
    template <class F> int StepUntil(F done, int limit = 5000) {
        // The condition is tested before stepping, so one that already holds returns 0 and leaves
        // the world untouched. After the last step it is tested once more, which keeps success at
        // exactly `limit` steps apart from the -1 of failure. With steps of 0.02 s the default
        // limit is 100 s of game time.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return i;
            tw.Step();
        }
        return done() ? limit : -1;
    }

    engine::test::TestWorld tw;
    // Has to stay below `tw`: members are built in order of declaration and destroyed in reverse,
    // so the builder gets a finished world and its templates go before that world does.
    SectionBuilder build{tw};
};

TEST_F(LevelProgress, JoiningStacksSectionsShiftsFixedMarksAndPutsMarkedObjectsToSleep) {
    GameObject& lower = build.Template("Lower", 100, 2);
    build.Marked(lower, "LowFixed", 30);
    GameObject& upper = build.Template("Upper", 80, 2);
    build.Marked(upper, "HighFixed", 30);
    build.Marked(upper, "HighRelative", 5, true, 2);
    LevelSectionInfo& a = build.Place(lower);
    LevelSectionInfo& b = build.Place(upper);

    EXPECT_FLOAT_EQ(a.offset, 0);
    EXPECT_FLOAT_EQ(b.offset, 100);
    EXPECT_FLOAT_EQ(level().Height(), 180);
    // The fixed mark of 30 was moved up by the offset of its section, 100 + 30. The lower section
    // starts at 0, so its equal mark is unchanged.
    EXPECT_FLOAT_EQ(Mark(*Copy("HighFixed")), 130);
    EXPECT_FLOAT_EQ(Mark(*Copy("LowFixed")), 30);
    // A relative mark rides on its object: placed at 100 + 2, and moving when it moves.
    GameObject& relative = *Copy("HighRelative");
    EXPECT_FLOAT_EQ(Mark(relative), 107);
    relative.transform().SetPosition({0, 105, 0});
    EXPECT_FLOAT_EQ(Mark(relative), 110);
    // Setting takes a level progress and stores it relative to the object: with the object at 105,
    // a mark of 120 is kept as 15.
    relative.GetComponent<EnemySpawnIndicator>()->SetSpawnProgress(120);
    EXPECT_FLOAT_EQ(relative.GetComponent<EnemySpawnIndicator>()->_spawnProgress, 15);

    ASSERT_EQ(a.enemies.size(), 1u);
    ASSERT_EQ(b.enemies.size(), 2u);
    EXPECT_FALSE(relative.activeSelf()) << "dormant until its mark";
    EXPECT_TRUE(tw.log().Contains("[LevelInit] add level secInfo: Upper(Clone)  :  "));
    EXPECT_TRUE(tw.log().Contains("[LevelInit] found 2 EnemySpawnIndicator"));
    EXPECT_TRUE(tw.log().Contains("[LevelInit] enemies will be disabled"));
}

TEST_F(LevelProgress, TotalsCountEachEnemyOnceAcrossSections) {
    GameObject& lower = build.Template("Lower", 10, 2);
    GameObject& group = build.Marked(lower, "Group", 5).gameObject();
    build.Child(group, "Counted").AddComponent<EnemyBase>();
    auto* decoy = build.Child(group, "Decoy").AddComponent<EnemyBase>();
    decoy->countEnemyKills = false;
    auto* total = build.Child(group, "InTotalOnly").AddComponent<EnemyBase>();
    total->countEnemyKills = false;
    total->countInTotalEnemies = true;
    // Placed without a mark: it stays active while the upper section collects.
    auto* turret = build.Child(lower, "Turret").AddComponent<EnemyBase>();
    turret->bossCoreCount = 2;
    GameObject& upper = build.Template("Upper", 10, 2);
    build.Child(build.Marked(upper, "Single", 3).gameObject(), "Ship").AddComponent<EnemyBase>();

    LevelSectionInfo& a = build.Place(lower);
    LevelSectionInfo& b = build.Place(upper);
    level().OnAllSectionLoaded();

    // Three from the lower section: Counted, InTotalOnly through its second flag, and the unmarked
    // Turret. Decoy has both ways of counting closed to it. The Turret is still active when the
    // upper section joins, so a search of the whole world would count it again there and give 2
    // instead of 1.
    EXPECT_EQ(a.sectionStatistas.enemyCount, 3);
    EXPECT_EQ(a.sectionStatistas.bossCoreCount, 2);
    EXPECT_EQ(b.sectionStatistas.enemyCount, 1);
    EXPECT_EQ(b.sectionStatistas.bossCoreCount, 0);
    EXPECT_EQ(LevelStatistics::Instance().totalEnemyCount, 4);
    EXPECT_EQ(LevelStatistics::Instance().totalBossCore, 2);
    EXPECT_TRUE(tw.log().Contains("level total bossCore count: 2"));
}

TEST_F(LevelProgress, SpeedMovesTowardsThePreviousStepsTargetBySquaredSpeed) {
    build.Place(build.Template("Long", 1000, 2));
    // From rest: the first step only sets the target, then +0.08 a step, 2 after 25 more.
    tw.Step();
    EXPECT_EQ(level().currentLevelProgressSpeed, 0.0f);
    EXPECT_EQ(level().targetLevelProgressSpeed, 2.0f);
    for (int step = 1; step <= 25; ++step) {
        const float before = level().progress;
        // The speed changes first and the progress then moves by the new speed, which is why the
        // delta checked below is 0.02 times the speed after the step, not before it.
        tw.Step();
        ASSERT_NEAR(level().currentLevelProgressSpeed, 0.08f * step, 1e-4f) << step;
        ASSERT_FLOAT_EQ(level().scrollingDelta.y, level().progress - before) << step;
        ASSERT_NEAR(level().scrollingDelta.y, 0.02f * level().currentLevelProgressSpeed, 1e-6f);
    }
    EXPECT_EQ(level().currentLevelProgressSpeed, 2.0f);
    EXPECT_FLOAT_EQ(level().levelScroller->transform().position().y, level().progress);

    // One step from (speed, target set before it): within A × dt = 0.08 it snaps.
    struct Case {
        float speed, target, after;
    };
    // The change per step follows from the section's speed, 2² × 0.02 = 0.08, not from the target:
    // slowing from 2 towards 0 still takes off 0.08 and gives 1.92. A speed above the target comes
    // down at the same rate, 3 to 2.92, and a gap smaller than 0.08 closes in one step without
    // overshooting, 0.05 to 0.
    const Case cases[] = {{1.95f, 2, 2}, {0, 2, 0.08f}, {2, 0, 1.92f},
                          {0.05f, 0, 0}, {3, 2, 2.92f}, {2.5f, 2.5f, 2.5f}};
    for (const Case& c : cases) {
        level().currentLevelProgressSpeed = c.speed;
        level().targetLevelProgressSpeed = c.target;
        tw.Step();
        EXPECT_NEAR(level().currentLevelProgressSpeed, c.after, 1e-5f)
            << c.speed << "→" << c.target;
        EXPECT_EQ(level().targetLevelProgressSpeed, 2.0f) << "the next target is the section's";
    }
}

TEST_F(LevelProgress, TheLevelMovesBeforeEveryOtherPhysicsStep) {
    // One probe is created before the level and one after it, so creation order cannot explain the
    // result. A probe that ran ahead of the level would hold the previous step's progress, which
    // is smaller while the level moves, and the exact comparison would fail.
    auto* before = tw->CreateGameObject("Early")->AddComponent<LevelProgressProbe>();
    build.Place(build.Template("Long", 1000, 2));
    auto* after = tw->CreateGameObject("Late")->AddComponent<LevelProgressProbe>();
    tw.Steps(10);
    EXPECT_GT(level().progress, 0);
    EXPECT_EQ(before->seen, level().progress);
    EXPECT_EQ(after->seen, level().progress);
}

TEST_F(LevelProgress, WakingLogsActivatesAndDropsTheEntryOnceTheMarkIsReached) {
    GameObject& section = build.Template("Long", 1000, 2);
    build.Child(build.Marked(section, "Wave", 3).gameObject(), "Ship");
    build.Marked(section, "Later", 50);
    build.Marked(section, "Early", 4);
    LevelSectionInfo& placed = build.Place(section);
    // Looked up while still asleep; the reference is then watched until the level wakes the
    // object.
    GameObject& wave = *Copy("Wave");
    // Woken by something else before its mark: the level leaves it alone.
    Copy("Early")->SetActive(true);

    ASSERT_GE(StepUntil([&] { return wave.activeSelf(); }), 0);
    EXPECT_GE(level().progress, 3);
    // At speed 2 one step covers 0.04, so the mark at 3 can be passed by no more than that when
    // the object wakes.
    EXPECT_LT(level().progress, 3.1f);
    EXPECT_TRUE(wave.transform().Find("Ship")->gameObject().activeInHierarchy());
    EXPECT_TRUE(tw.log().Contains("[progress] spawn Wave at "));
    EXPECT_TRUE(tw.log().Contains(" spawnProgress 3"));
    ASSERT_EQ(placed.enemies.size(), 2u) << "the one woken by hand stays until its mark passes";
    StepUntil([&] { return level().progress > 4; });
    // One step more, so that an entry dropped in the step after its mark is passed is gone as
    // well.
    tw.Step();
    ASSERT_EQ(placed.enemies.size(), 1u);
    EXPECT_EQ(placed.enemies[0]->name(), "Later");
    // The entry goes without a spawn message, because the object was already awake when its mark
    // came.
    EXPECT_FALSE(tw.log().Contains("[progress] spawn Early"));
}

// How a key object goes away: by dying, or destroyed without dying.
enum class Release { killed, destroyed };

class LevelHold : public LevelProgress, public ::testing::WithParamInterface<Release> {};

TEST_P(LevelHold, AWokenBossHoldsTheProgressJustBeyondItsOffsetUntilItGoes) {
    GameObject& section = build.Template("Long", 1000, 2);
    EnemySpawnIndicator& mark = build.Marked(section, "BossWave", 10);
    auto* boss = build.Child(mark.gameObject(), "Boss").AddComponent<EnemyBase>();
    mark.pauseProgress = true;
    mark.pauseProgressTargetOffset = 5;
    // This names the boss of the template. In the placed copy the list has to mean the copied
    // boss: the test removes that one, and the hold ends.
    mark.progressKeyObjects = {&boss->gameObject()};
    build.Place(section);
    LevelInfo& info = level();

    ASSERT_GE(StepUntil([&] { return !info.progressKeyGameObject.empty(); }), 0);
    // The target is the progress at which the wave woke plus the offset: at least 10 + 5, and more
    // by the fraction of a step with which the mark was passed.
    EXPECT_GE(info.pauseProgressTarget, 15);
    EXPECT_LT(info.pauseProgressTarget, 15.1f);
    ASSERT_GE(StepUntil([&] { return !info.holds().empty(); }), 0);
    // From full speed S it runs on for 1 / S seconds: about half a unit (and one lagging step).
    EXPECT_GE(info.progress, info.pauseProgressTarget);
    // Braking from 2 by 0.08 a step gives 1.92, 1.84 and so on down to 0, which adds up to 0.48
    // units. The step that crosses the target and the lagging one add at most 0.04 each, so 0.56
    // is the furthest it can run.
    EXPECT_LT(info.progress, info.pauseProgressTarget + 0.6f);
    const float held = info.progress;
    tw.Steps(100);
    // Compared exactly, because the speed has reached 0 and a hundred further steps must not let
    // the progress creep.
    EXPECT_EQ(info.progress, held);

    GameObject* key = Copy("Boss");
    ASSERT_NE(key, nullptr);
    // Both ways must end the hold: a death goes through the enemy's own Dead(), while destroying
    // the object gives no death to react to.
    if (GetParam() == Release::killed)
        key->GetComponent<EnemyBase>()->Dead(DeadCause::killed);
    else
        tw->Destroy(key);
    tw.Steps(30);
    EXPECT_GT(info.progress, held);
    // holds() is a record and not the current state: the entry appears when the progress has
    // stopped, and it stays after the release with its resume values filled in.
    ASSERT_EQ(info.holds().size(), 1u);
    EXPECT_EQ(info.holds()[0].stoppedAt, held);
    EXPECT_EQ(info.holds()[0].keys, std::vector<std::string>{"Boss"});
    // Asserted first because the value is optional and is dereferenced in the lines below.
    ASSERT_TRUE(info.holds()[0].resumedAt);
    EXPECT_EQ(*info.holds()[0].resumedAt, held);
    // The hundred steps spent waiting are 2 s of game time; 1.9 leaves room for rounding and for
    // the step in which the key goes.
    EXPECT_GT(*info.holds()[0].resumedTime, info.holds()[0].stoppedTime + 1.9);
}

INSTANTIATE_TEST_SUITE_P(Release, LevelHold, ::testing::Values(Release::killed, Release::destroyed),
                         [](const auto& info) {
                             // The result becomes part of the test's name, which GoogleTest limits
                             // to letters, digits and underscores and requires to be unique within
                             // the suite.
                             return info.param == Release::killed ? "Killed" : "Destroyed";
                         });

TEST_F(LevelProgress, AScreenHoldsTheProgressFromTheMomentItOpensUntilItCloses) {
    build.Place(build.Template("Long", 1000, 2));
    LevelInfo& info = level();
    // Full speed is reached after 26 steps, so the screen opens on a level running at 2 and the
    // braking distance is the full one.
    tw.Steps(40);
    GameObject* page = tw->CreateGameObject("ContinuePage");
    const float opened = info.progress;
    info.PauseProgressByUI(page);
    // A screen brings no offset, unlike a woken boss: the target is where the level stands now,
    // and the overrun is the braking alone.
    EXPECT_EQ(info.pauseProgressTarget, opened);
    tw.Steps(40);
    EXPECT_EQ(info.currentLevelProgressSpeed, 0);
    EXPECT_LT(info.progress, opened + 0.6f);
    const float held = info.progress;
    info.StopPauseProgressByUI(page);
    tw.Steps(5);
    EXPECT_GT(info.progress, held);
    EXPECT_TRUE(page->activeSelf()) << "closing the hold leaves the page alone";
}

TEST_F(LevelProgress, ADelayCarriesPendingMarksOfTheCurrentSectionAndMovesTheEndUp) {
    GameObject& section = build.Template("Long", 30, 2);
    build.Marked(section, "Fixed", 20, false, 21);
    build.Marked(section, "Riding", 0, true, 25);
    GameObject& upper = build.Template("Upper", 30, 2);
    build.Marked(upper, "OtherSection", 10);
    build.Place(section);
    build.Place(upper);
    LevelInfo& info = level();
    // The end of the level is marked as called when there is a fighter to tell, so without one the
    // last part of this test would wait in vain.
    Fighter();
    tw.Steps(30);
    const float fixedGap = Mark(*Copy("Fixed")) - info.progress;
    const float ridingGap = Mark(*Copy("Riding")) - info.progress;
    const float otherMark = Mark(*Copy("OtherSection"));

    GameObject* delay = tw->CreateGameObject("Delay");
    delay->AddComponent<LevelProgressDelay>();
    // Counted as the component is added, before any step has run, so the next step is already a
    // delayed one.
    EXPECT_EQ(info.DelayProgress, 1);
    const float start = info.progress;
    tw.Steps(100);
    const float carried = info.progress - start;
    EXPECT_NEAR(info.delayedProgress, carried, 1e-4f);
    // The gap stays the same because the mark climbs as fast as the progress. A fixed mark and its
    // object are two separate values and both have to move; the object therefore ends at 21 plus
    // what was carried. The riding mark follows from its object's height, so moving it once is
    // enough, and twice would widen the gap.
    EXPECT_NEAR(Mark(*Copy("Fixed")) - info.progress, fixedGap, 1e-3f);
    EXPECT_NEAR(Copy("Fixed")->transform().position().y, 21 + carried, 1e-3f);
    EXPECT_NEAR(Mark(*Copy("Riding")) - info.progress, ridingGap, 1e-3f);
    EXPECT_EQ(Mark(*Copy("OtherSection")), otherMark) << "other sections are not carried";

    tw->Destroy(delay);
    tw.Step();
    EXPECT_EQ(info.DelayProgress, 0);
    const float delayed = info.delayedProgress;
    // The end moved up by what was carried.
    StepUntil([&] { return info.progress >= info.Height(); });
    // The progress has reached the plain height of 60, but about 4 units of it were flown under
    // the delay (100 steps of 0.04), so the end now lies near 64.
    EXPECT_FALSE(info.levelFinishCalled());
    EXPECT_GE(StepUntil([&] { return info.levelFinishCalled(); }), 0);
    EXPECT_GE(info.progress - delayed, info.Height());
    // One step at speed 2 is 0.04, so the call may come at most that far beyond the moved end.
    EXPECT_LT(info.progress - delayed, info.Height() + 0.05f);
}

TEST_F(LevelProgress, TheFighterIsToldOnceWhenTheLevelHasBeenFlownThrough) {
    build.Place(build.Template("Short", 4, 2));
    LevelInfo& info = level();
    // No fighter yet (waiting to be revived, say): nothing to tell, nothing breaks.
    StepUntil([&] { return info.progress >= info.Height() + 1; });
    // The call stays pending instead of being used up at the top, so a fighter that appears later
    // is told in its first step.
    EXPECT_FALSE(info.levelFinishCalled());

    FighterBase& fighter = Fighter();
    tw.Step();
    EXPECT_TRUE(info.levelFinishCalled());
    EXPECT_TRUE(fighter.levelIsFinished());
    tw->Destroy(&fighter.gameObject());
    // A second fighter shows that the memory of the call sits in the level, not in the fighter
    // that was told.
    FighterBase& next = Fighter("Next");
    tw.Steps(3);
    EXPECT_FALSE(next.levelIsFinished()) << "told once";
}

TEST_F(LevelProgress, TheFighterIsNotToldBeforeTheTop) {
    build.Place(build.Template("Short", 4, 2));
    build.Place(build.Template("Short", 3, 3));
    LevelInfo& info = level();
    FighterBase& fighter = Fighter();
    for (int step = 0; step < 1000 && !fighter.levelIsFinished(); ++step) {
        tw.Step();
        // Checked in both directions after each step: not told below 4 + 3 = 7, and told in the
        // very step that reaches it.
        ASSERT_EQ(fighter.levelIsFinished(), info.progress >= 7) << info.progress;
    }
    EXPECT_TRUE(fighter.levelIsFinished());
}

TEST_F(LevelProgress, AProgressActionActsOnceAtItsMarkThenRemovesItself) {
    build.Place(build.Template("Long", 1000, 2));
    GameObject* ship = tw->CreateGameObject("Ship");
    // A plain gameplay object: an enemy without a leader would remove itself as it dies.
    ship->AddComponent<GamePlayObjectBase>();
    auto* probe = ship->AddComponent<LevelDeathProbe>();
    ship->AddComponent<ProgressAction>()->triggerProgress = 2;
    GameObject* prop = tw->CreateGameObject("Prop");
    prop->AddComponent<ProgressAction>()->triggerProgress = 2;

    StepUntil([&] { return level().progress >= 1.9f; });
    EXPECT_TRUE(probe->causes.empty());
    EXPECT_NE(tw->Find("Prop"), nullptr);
    StepUntil([&] { return level().progress >= 2.1f; });
    // Further steps past the mark give an action that failed to remove itself the chance to act
    // again; the single recorded cause shows that it did not.
    tw.Steps(3);
    EXPECT_EQ(probe->causes, std::vector<DeadCause>{DeadCause::endOfLife});
    EXPECT_EQ(ship->GetComponent<ProgressAction>(), nullptr);
    EXPECT_NE(tw->Find("Ship"), nullptr) << "it dies; it does not destroy itself";
    EXPECT_EQ(tw->Find("Prop"), nullptr) << "without a gameplay object it is destroyed";
}

TEST_F(LevelProgress, DelayObjectsCountThemselvesInOnceAndOutOnlyFromTheirOwnLevel) {
    build.Place(build.Template("Long", 1000, 2));
    GameObject* first = tw->CreateGameObject("First");
    first->AddComponent<LevelProgressDelay>();
    GameObject* second = tw->CreateGameObject("Second");
    second->AddComponent<LevelProgressDelay>();
    // The message carries the count after the change, so the second object to start reports 2.
    EXPECT_TRUE(tw.log().Contains("LevelDelay Start: 2 Second "));
    // Switching off and on again must neither count the object out nor count it in twice; the
    // count ends with its destruction.
    first->SetActive(false);
    first->SetActive(true);
    EXPECT_EQ(level().DelayProgress, 2) << "counted when first enabled only";
    tw->Destroy(first);
    tw.Step();
    EXPECT_EQ(level().DelayProgress, 1);
    EXPECT_TRUE(tw.log().Contains("LevelDelay End: 1 , First "));

    // The level goes; the delay that outlives it counts nothing out and makes no new level.
    tw->Destroy(&level().gameObject());
    tw.Step();
    // Find() is needed here and not the fixture's level(), which goes through Instance() and would
    // make the very level whose absence is being checked.
    ASSERT_EQ(LevelInfo::Find(), nullptr);
    tw->Destroy(second);
    tw.Step();
    EXPECT_EQ(LevelInfo::Find(), nullptr);
    // The count stood at 1, so counting Second out would have logged a 0.
    EXPECT_FALSE(tw.log().Contains("LevelDelay End: 0 , Second "));
}

// The two sections are 3 and 2 high, which gives the height of 5 named in the warning about Sky.
// Neither a speed of 0 nor a mark outside 0 to 5 may keep the level from ending: the speeds fall
// back, a mark below 0 wakes at once, and one above the height wakes at the top.
TEST_F(LevelProgress, BadSectionDataIsLoggedAndTheLevelStillEnds) {
    GameObject& stalled = build.Template("Stalled", 3, 0);
    build.Marked(stalled, "Underground", -3);
    build.Marked(stalled, "Sky", 500);
    GameObject& slow = build.Template("Slow", 2, 0);
    slow.GetComponent<LevelSectionInfo>()->levelProgressSpeed_2 = 4;
    build.Place(stalled);
    build.Place(slow);
    level().OnAllSectionLoaded();
    FighterBase& fighter = Fighter();

    EXPECT_TRUE(
        tw.log().Contains(engine::LogLevel::Warning,
                          "[LevelInit] section Stalled(Clone): levelProgressSpeed is 0; the "
                          "section is crossed at the speed of the section below it"));
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "levelProgressSpeed_3 is 0"));
    // The warnings are given per field: this section has a speed of 4 in levelProgressSpeed_2, so
    // that field draws none.
    EXPECT_FALSE(tw.log().Contains("section Slow(Clone): levelProgressSpeed_2"));
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning,
                                  "[LevelInit] Underground spawnProgress -3 is below 0; it wakes "
                                  "at once"));
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning,
                                  "[LevelInit] Sky spawnProgress 500 is above the level height 5; "
                                  "it wakes at the top"));
    tw.Step();
    EXPECT_TRUE(Copy("Underground")->activeSelf());
    // Nothing below a stalled first section: it runs at 1 (A = 1: 50 steps to full speed).
    tw.Steps(60);
    EXPECT_EQ(level().currentLevelProgressSpeed, 1.0f);
    // At a speed of 1 the 5 units take about 250 steps plus the start, so a limit of 1000 is
    // reached only by a level that is stuck.
    EXPECT_GE(StepUntil([&] { return fighter.levelIsFinished(); }, 1000), 0);
    EXPECT_TRUE(Copy("Sky")->activeSelf()) << "woken at the top";
}

// Section speeds by the game manager's difficulty, as the progress step uses them.
class LevelSpeedByDifficulty : public test::GameFlowFixture {};

TEST_F(LevelSpeedByDifficulty, EachSectionRunsAtItsDifficultysSpeedAndAStalledOneAtTheOneBelow) {
    StartLevel();
    SectionBuilder build(tw);
    build.Place(build.Template("Stalled", 5, 0));
    GameObject& tiered = build.Template("Tiered", 10, 2);
    auto* speeds = tiered.GetComponent<LevelSectionInfo>();
    speeds->levelProgressSpeed_1 = 2.5f;
    speeds->levelProgressSpeed_2 = 3;
    speeds->levelProgressSpeed_3 = 3.5f;
    build.Place(tiered);
    GameObject& hard = build.Template("HardOnly", 10, 0);
    hard.GetComponent<LevelSectionInfo>()->levelProgressSpeed_2 = 4;
    build.Place(hard);
    LevelInfo& info = *LevelInfo::Find();

    struct Case {
        int difficulty;
        float progress, target;
    };
    // Section edges belong to the upper section; beyond either end is the last section.
    const Case cases[] = {{0, 2, 1},    {2, 2, 1},  {0, 4.99f, 1}, {0, 5, 2},  {0, 7, 2},
                          {1, 7, 2.5f}, {2, 7, 3},  {3, 7, 3.5f},  {5, 7, 2},  {2, 14.99f, 3},
                          {2, 15, 4},   {0, 17, 2}, {1, 17, 2.5f}, {5, 17, 2}, {2, 100, 4},
                          {0, -1, 2},   {2, -1, 4}};
    for (const Case& c : cases) {
        gm().currentLevelDifficulty = c.difficulty;
        // The progress is set outright, so the cases don't depend on how far earlier ones moved.
        // The running speed does carry over, which is why the target is compared and not the
        // speed.
        info.progress = c.progress;
        tw.Step();
        EXPECT_EQ(info.targetLevelProgressSpeed, c.target)
            << "difficulty " << c.difficulty << " at " << c.progress;
    }
}

} // namespace
} // namespace Vexa
