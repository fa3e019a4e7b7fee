// Spawning: streams of clones made when a section is built (their marks, their totals, their
// waking), weighted banks and the weapon that throws their objects, drops at random points when
// a pooled object is taken out, and weapons switched on by the level's progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/FighterBase.h"
#include "game/core/GameManager.h"
#include "game/enemies/ScreenEdgeIndicator.h"
#include "game/level/EnemySpawnIndicator.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSectionInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/movement/CommonPositionModifier.h"
#include "game/pool/IPoolableObject.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/spawn/EnableIntroTaxiWeaponByProgress.h"
#include "game/spawn/EnableWeaponAfterProgress.h"
#include "game/spawn/ISpawnable.h"
#include "game/spawn/MultipleSpawnedTag.h"
#include "game/spawn/MultipleSpawner.h"
#include "game/spawn/MultipleSpawnerManager.h"
#include "game/spawn/ObjectBankNode.h"
#include "game/spawn/ObjectSpawner.h"
#include "game/spawn/PosePin.h"
#include "game/spawn/RandomSpawnObject.h"
#include "game/weapons/WeaponBase.h"
#include "tests/support/BoundCases.h"
#include "tests/support/TestWorld.h"

namespace Vexa {

// A poolable root, standing in for the pooled mines and projectiles of the game.
class SpawnTestPooled : public engine::Behaviour, public IPoolableObject {
    ENGINE_OBJECT(SpawnTestPooled)
public:
    // Fixed to true, and the setter below ignores its argument, so a test cannot switch pooling
    // off by accident.
    bool PoolingEnabled() const override { return true; }
    void SetPoolingEnabled(bool) override {}
    ObjectPool* GetPool() const override { return pool_.get(); }
    // Keeps a share in the pool, so the pool stays alive as long as this object refers to it.
    // GetPool lends out a plain pointer without a share.
    void SetPool(std::shared_ptr<ObjectPool> pool) override { pool_ = std::move(pool); }

private:
    std::shared_ptr<ObjectPool> pool_;
};
// The empty body registers the type without data fields.
ENGINE_REFLECT(SpawnTestPooled, engine::Behaviour, r) {}

// Notes the object that dropped it.
class SpawnTestMarker : public engine::Behaviour, public ISpawnable {
    ENGINE_OBJECT(SpawnTestMarker)
public:
    // Stays null until OnSpawned is called, so a test can tell a drop that was announced from one
    // that was merely copied.
    engine::GameObject* spawner = nullptr;
    void OnSpawned(engine::GameObject* from) override { spawner = from; }
};
ENGINE_REFLECT(SpawnTestMarker, engine::Behaviour, r) {}

namespace {

using engine::GameObject;

// Gives the tests a world, templates kept outside it, and helpers that build a level the way the
// game does: describe a section, attach children, then place a copy. Objects to check have to be
// looked up in the placed copy, since the references returned by Section, Child and Leader belong
// to the template.
class Spawning : public ::testing::Test {
protected:
    // The statistics are shared by the whole program, so counts from an earlier test would
    // otherwise add to the totals checked here.
    Spawning() {
        LevelStatistics::Clear();
        LevelStatistics::SetTotalEnemyCount(0);
    }
    ~Spawning() override {
        // The manager is a member and goes away with the fixture, so the global pointer must be
        // dropped first. The comparison leaves an instance set by someone else alone.
        if (GameManager::Instance == &manager)
            GameManager::Instance = nullptr;
    }

    LevelInfo& level() { return *LevelInfo::Instance(); }

    // A section template of `height` at `speed` on every difficulty.
    GameObject& Section(const std::string& name, float height, float speed = 1) {
        // The list owns the root through a unique_ptr, so the reference stays valid when the
        // vector grows: the pointer moves, the object does not.
        GameObject& root = *templates.emplace_back(tw->CreateDetached(name));
        auto* info = root.AddComponent<LevelSectionInfo>();
        info->height = height;
        // The speed is written to all four fields, so a test does not depend on the difficulty
        // that happens to be set.
        info->levelProgressSpeed = info->levelProgressSpeed_1 = info->levelProgressSpeed_2 =
            info->levelProgressSpeed_3 = speed;
        return root;
    }
    GameObject& Child(GameObject& parent, const std::string& name) {
        return *tw->Attach(tw->CreateDetached(name), nullptr, &parent.transform());
    }
    // A marked enemy that streams copies of itself.
    MultipleSpawner& Leader(GameObject& section, const std::string& name, float mark) {
        // The spawner targets its own object. In a placed copy that reference leads to the copy,
        // which is why the clones' origin is the live leader and not this template.
        GameObject& leader = Child(section, name);
        leader.AddComponent<EnemySpawnIndicator>()->_spawnProgress = mark;
        leader.AddComponent<EnemyBase>();
        auto* spawner = leader.AddComponent<MultipleSpawner>();
        spawner->target = &leader;
        return *spawner;
    }
    // The copy of `section` on top of the level so far (as the level loader places it).
    LevelSectionInfo& Place(const GameObject& section) {
        // Height is what has been placed so far, so a section starts where the last one ended and
        // its marks move up by that amount: a mark of 4 above a section of 20 becomes 24.
        GameObject* copy =
            tw->Instantiate(section, glm::vec3(0, level().Height(), 0), glm::quat(1, 0, 0, 0));
        return *copy->GetComponent<LevelSectionInfo>();
    }
    // Live objects of that name, dormant ones included, in creation order.
    std::vector<GameObject*> Named(const std::string& name) {
        std::vector<engine::Transform*> all;
        tw->FindObjectsOfType(all, true);
        std::vector<GameObject*> out;
        for (engine::Transform* t : all)
            if (t->gameObject().name() == name)
                out.push_back(&t->gameObject());
        return out;
    }
    // Returns the marks in the order the clones were made. Every clone must carry an
    // EnemySpawnIndicator, because the pointer is used without a test.
    static std::vector<float> Marks(const MultipleSpawner& spawner) {
        std::vector<float> marks;
        for (const auto& clone : spawner.spawnedGameObjects)
            marks.push_back(clone->GetComponent<EnemySpawnIndicator>()->spawnProgress());
        return marks;
    }
    // Call this before the code that looks for pools runs; it also makes the fixture's manager the
    // global instance, which the destructor takes back.
    ObjectPoolManager& UsePools() {
        manager.poolManager = tw->CreateGameObject("Pools")->AddComponent<ObjectPoolManager>();
        GameManager::Instance = &manager;
        return *manager.poolManager;
    }
    GameObject& Template(const std::string& name, bool poolable) {
        GameObject& root = *templates.emplace_back(tw->CreateDetached(name));
        if (poolable)
            root.AddComponent<SpawnTestPooled>();
        return root;
    }

    // Declared before the manager and the templates so that it is destroyed last, after the
    // objects that were created through it.
    engine::test::TestWorld tw;
    GameManager manager;
    std::vector<std::unique_ptr<GameObject>> templates;
};

// --- Streams ----------------------------------------------------------------------------------

TEST_F(Spawning, AStreamSpacesItsClonesMarksAfterTheLeaders) {
    struct Case {
        const char* what;
        int count;
        float timeSpan;
        bool useIntervalTime;
        float intervalTime;
        bool ignoreProgressSpeed;
        float sectionSpeed;
        std::vector<float> marks;
    };
    // Without an interval the spacing is the span divided by count + 1: 4 / 4 = 1 gives 11, 12, 13
    // after the leader at 10, and 4 / 2 = 2 gives 12 for a single clone. A fixed interval of 2
    // ignores the span, and with the flag it is multiplied by the section's speed, 2 × 3 = 6.
    const Case cases[] = {
        {"one clone halfway through the span", 1, 4, false, 0, false, 1, {12}},
        {"the last clone one spacing before the span's end",
         3,
         4,
         false,
         0,
         false,
         1,
         {11, 12, 13}},
        {"a fixed interval", 3, 4, true, 2, false, 1, {12, 14, 16}},
        {"an interval in seconds at the section's speed", 3, 4, true, 2, true, 3, {16, 22, 28}},
        {"the section's speed ignored without the flag", 3, 4, true, 2, false, 3, {12, 14, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tw.log().Clear();
        GameObject& section = Section("Section", 50, c.sectionSpeed);
        MultipleSpawner& spawner = Leader(section, "Leader", 10);
        spawner.count = c.count;
        spawner.timeSpan = c.timeSpan;
        spawner.useIntervalTime = c.useIntervalTime;
        spawner.intervalTime = c.intervalTime;
        spawner.ignoreProgressSpeed = c.ignoreProgressSpeed;
        LevelSectionInfo& placed = Place(section);
        // Searches the placed copy, since the spawner variable above is the template's and has
        // made no clones. Inactive objects are included.
        const auto* live = placed.gameObject().GetComponentInChildren<MultipleSpawner>(true);
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(Marks(*live), c.marks);
        EXPECT_TRUE(tw.log().Contains("enemy multiple spawner awake"));
        // Tear the level down for the next case.
        for (const auto& clone : std::vector(live->spawnedGameObjects))
            tw->DestroyImmediate(clone.get());
        tw->DestroyImmediate(&placed.gameObject());
        // The clones stand at the scene root and were destroyed on their own above. The level goes
        // as well, or the next section would be stacked on this one's height of 50 and its marks
        // would shift.
        tw->DestroyImmediate(&level().gameObject());
    }
}

TEST_F(Spawning, ClonesSleepWithTheirSectionCountInItsTotalsAndWakeInTurn) {
    // A lower section shifts the upper one's marks, the clones' included.
    Place(Section("Lower", 20));
    GameObject& upper = Section("Upper", 40, 2);
    MultipleSpawner& spawner = Leader(upper, "Leader", 4);
    // Three clones over a span of 8 are 8 / 4 = 2 apart. With the leader at 20 + 4 = 24 they get
    // 26, 28 and 30; the section's speed of 2 plays no part without the flag.
    spawner.count = 3;
    spawner.timeSpan = 8;
    // An enemy without a mark of its own, nested two levels deep. It is counted in the section's
    // total but does not wait in the list of sleeping enemies, hence 5 against 4 below.
    Child(Child(upper, "Escort"), "Ship").AddComponent<EnemyBase>();
    LevelSectionInfo& placed = Place(upper);
    // Comes after the last section is placed, because the level's totals are checked as the sum
    // over its sections.
    level().OnAllSectionLoaded();

    // A copied child keeps its plain name, while a clone made from it gets "(Clone)" added. The
    // leader is put in first, and the checks below rely on it being at the front.
    std::vector<GameObject*> leaders = Named("Leader");
    for (GameObject* clone : Named("Leader(Clone)"))
        leaders.push_back(clone);
    ASSERT_EQ(leaders.size(), 4u) << "the leader and its three clones";
    const auto* live = leaders.front()->GetComponent<MultipleSpawner>();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(Marks(*live), (std::vector<float>{26, 28, 30}));
    EXPECT_FLOAT_EQ(leaders.front()->GetComponent<EnemySpawnIndicator>()->spawnProgress(), 24);
    for (const auto& ref : live->spawnedGameObjects) {
        GameObject& clone = *ref;
        EXPECT_EQ(clone.GetComponent<MultipleSpawner>(), nullptr) << "clones do not stream again";
        ASSERT_NE(clone.GetComponent<MultipleSpawnedTag>(), nullptr);
        EXPECT_EQ(clone.GetComponent<MultipleSpawnedTag>()->origin.get(), leaders.front());
        EXPECT_FALSE(clone.activeSelf()) << "dormant until its mark";
        EXPECT_EQ(clone.parent(), nullptr) << "at the scene root";
    }
    EXPECT_EQ(placed.enemies.size(), 4u);
    EXPECT_EQ(placed.sectionStatistas.enemyCount, 5) << "leader, three clones and the escort";
    EXPECT_EQ(LevelStatistics::Instance().totalEnemyCount, 5);

    // Waking in turn as the progress passes each mark.
    auto awake = [&] {
        return std::count_if(leaders.begin(), leaders.end(),
                             [](const GameObject* o) { return o->activeSelf(); });
    };
    // At 27 the marks 24 and 26 are behind and 28 is still ahead, so two are awake. At 30.5 the
    // last mark, 30, has passed too.
    while (level().progress < 27)
        tw.Step();
    EXPECT_EQ(awake(), 2) << "leader and first clone at progress " << level().progress;
    while (level().progress < 30.5f)
        tw.Step();
    EXPECT_EQ(awake(), 4);
    // Enemies leave the list as they wake, so an empty list means that none is still waiting.
    EXPECT_TRUE(placed.enemies.empty());
}

TEST_F(Spawning, ClonesPinToTheirLeadersPartsAndAGroupMarkIsTheirBase) {
    GameObject& section = Section("Section", 40);
    GameObject& group = Child(section, "Group");
    // The mark sits on the group, and neither the ship nor the spawner has one. The base is then
    // found on the target's parent: 6, with a spacing of 3 / 3 = 1, gives 7 and 8.
    group.AddComponent<EnemySpawnIndicator>()->_spawnProgress = 6;
    GameObject& ship = Child(group, "Ship");
    ship.AddComponent<CommonPositionModifier>();
    Child(ship, "Wing").AddComponent<CommonPositionModifier>();
    auto* spawner = Child(section, "Spawner").AddComponent<MultipleSpawner>();
    spawner->target = &ship;
    spawner->count = 2;
    spawner->timeSpan = 3;
    Place(section);

    const auto* live = Named("Spawner").front()->GetComponent<MultipleSpawner>();
    ASSERT_EQ(live->spawnedGameObjects.size(), 2u);
    EXPECT_EQ(Marks(*live), (std::vector<float>{7, 8})) << "the group's mark is the base";
    // The modifiers come back in hierarchy order, the ship first and then its wing. Leader and
    // clone have the same structure, so equal indexes are matching parts.
    std::vector<CommonPositionModifier*> leaderPins;
    Named("Ship").front()->GetComponentsInChildren(leaderPins, true);
    ASSERT_EQ(leaderPins.size(), 2u);
    for (const auto& clone : live->spawnedGameObjects) {
        std::vector<CommonPositionModifier*> pins;
        clone->GetComponentsInChildren(pins, true);
        ASSERT_EQ(pins.size(), 2u);
        for (std::size_t i = 0; i < pins.size(); ++i)
            EXPECT_EQ(pins[i]->pintToObject.get(), &leaderPins[i]->gameObject()) << i;
    }
}

TEST_F(Spawning, ASpawnerThatRanOrLostItsClonesSaysSo) {
    // A stored trigger makes a copy do nothing.
    GameObject& section = Section("Section", 40);
    MultipleSpawner& spawner = Leader(section, "Leader", 2);
    spawner.count = 2;
    // The flag is copied along with the section, so the placed spawner believes it has already
    // run. It makes no clones and does not log its waking either.
    spawner.triggered = true;
    Place(section);
    EXPECT_TRUE(Named("Leader(Clone)").empty());
    EXPECT_FALSE(tw.log().Contains("enemy multiple spawner awake"));

    // A clone destroyed before the spawner starts is reported and skipped.
    auto detached = tw->CreateDetached("Loose");
    auto* free = detached->AddComponent<MultipleSpawner>();
    free->target = tw->CreateGameObject("Target");
    free->count = 2;
    // Attaching wakes the spawner, and the clones are made right there. Ownership passes to the
    // world, but the object stays in place, so the pointer taken earlier is still good.
    tw->Attach(std::move(detached));
    ASSERT_EQ(free->spawnedGameObjects.size(), 2u);
    // Falls between waking and the first frame, the gap in which the spawner holds clones but has
    // not started. The frame after it runs the start, which finds the lost entry and goes on.
    tw->DestroyImmediate(free->spawnedGameObjects[0].get());
    tw.Frame();
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "find null obj in Loose"));
}

// Work is split over two moments: clones are made in the active scene on waking, then moved to the
// target's scene at the start, when the warning is made too. Code that runs between the two sees
// clones in the wrong scene and no warning.
TEST_F(Spawning, AtStartTheClonesJoinTheTargetsSceneAndAWarningMarksTheTargetEnemy) {
    engine::Scene* stage = tw->CreateScene("Stage");
    GameObject* target = tw->CreateGameObject("Target");
    tw->MoveGameObjectToScene(target, stage);
    GameObject* enemy = tw->CreateGameObject("Enemy");
    enemy->transform().SetPosition({2, 3, 0});
    GameObject& marker = Template("Marker", false);
    marker.AddComponent<ScreenEdgeIndicator>();
    auto detached = tw->CreateDetached("Spawner");
    // All fields are set while the object is still detached, because waking reads the target and
    // count at once.
    auto* spawner = detached->AddComponent<MultipleSpawner>();
    spawner->target = target;
    spawner->count = 2;
    spawner->warnning = &marker;
    spawner->targetEnemy = enemy;
    tw->Attach(std::move(detached));
    ASSERT_EQ(spawner->spawnedGameObjects.size(), 2u);
    EXPECT_NE(spawner->spawnedGameObjects[0]->scene(), stage) << "made in the active scene";
    EXPECT_TRUE(Named("Marker(Clone)").empty()) << "the warning waits for the start";

    tw.Frame();
    for (const auto& clone : spawner->spawnedGameObjects)
        EXPECT_EQ(clone->scene(), stage);
    const std::vector<GameObject*> warnings = Named("Marker(Clone)");
    ASSERT_EQ(warnings.size(), 1u);
    // The warning is placed at the enemy it announces, not at the target that is being cloned.
    EXPECT_EQ(warnings[0]->transform().position(), glm::vec3(2, 3, 0));
    const auto* edge = warnings[0]->GetComponent<ScreenEdgeIndicator>();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->indicatingTarget.get(), enemy) << "the edge arrow points at the enemy";
}

// One manager can hold several streams as nodes. Unlike a single spawner it works in its own scene
// and puts no tag on the clones, so their origin cannot be read from them.
TEST_F(Spawning, AManagerStreamsItsNodesInItsOwnSceneAndPinsTheClonesToTheLeader) {
    engine::Scene* home = tw->activeScene();
    GameObject* leader = tw->CreateGameObject("Leader");
    leader->transform().SetPosition({1, 10, 0});
    leader->AddComponent<EnemySpawnIndicator>()->_spawnProgress = 10;
    GameObject& part = *tw->CreateGameObject("Part");
    part.transform().SetParent(&leader->transform());
    part.AddComponent<PosePin>();
    auto detached = tw->CreateDetached("Manager");
    auto* manager = detached->AddComponent<MultipleSpawnerManager>();
    manager->CreateMultipleSpawner(3, 4, leader);
    // A node without a target can be found and deleted under the null key, as the next lines do.
    manager->CreateMultipleSpawner(2, 3, nullptr);
    // The result points into the vector of nodes, so adding or deleting a node can leave it
    // dangling. Look the node up again after such a change.
    ASSERT_EQ(manager->FindMultipleSpawner(leader), &manager->multipleSpawnNodes[0]);
    manager->DeleteMultipleSpawner(manager->FindMultipleSpawner(nullptr));
    EXPECT_EQ(manager->multipleSpawnNodes.size(), 1u);
    EXPECT_EQ(manager->FindMultipleSpawner(nullptr), nullptr);

    engine::Scene* stage = tw->CreateScene("Stage");
    // The manager goes to a scene that is not the active one, so clones found there show that it
    // makes them in its own scene.
    tw->Attach(std::move(detached), stage);
    tw.Frame();
    EXPECT_EQ(tw->activeScene(), home) << "the active scene is given back";
    const std::vector<GameObject*> clones = Named("Leader(Clone)");
    ASSERT_EQ(clones.size(), 3u);
    std::vector<float> marks;
    for (GameObject* clone : clones) {
        EXPECT_EQ(clone->scene(), stage);
        EXPECT_EQ(clone->GetComponent<MultipleSpawnedTag>(), nullptr) << "no tag";
        marks.push_back(clone->GetComponent<EnemySpawnIndicator>()->spawnProgress());
        PosePin* pin = clone->GetComponentInChildren<PosePin>(true);
        ASSERT_NE(pin, nullptr);
        // The clone's pin leads to the leader's own part, not to the copy of that part inside the
        // clone.
        EXPECT_EQ(pin->target.get(), &part);
    }
    // Same spacing rule as a single spawner: 4 / (3 + 1) = 1 after the leader's mark of 10.
    EXPECT_EQ(marks, (std::vector<float>{11, 12, 13}));

    // A pin takes its target's position each time it is enabled.
    part.transform().SetPosition({4, 20, 0});
    GameObject& pinned = clones[0]->GetComponentInChildren<PosePin>(true)->gameObject();
    pinned.SetActive(false);
    pinned.SetActive(true);
    EXPECT_EQ(pinned.transform().position(), glm::vec3(4, 20, 0));
}

TEST(SpawnData, AStreamOfNoClonesIsRefusedNamingTheFileAndField) {
    using engine::test::BoundCase;
    using engine::test::BoundOutcome;
    // A row holds a name, the components of one object as JSON, the outcome and the full message.
    // The path in the message counts from zero, so the second bad node is index 1. A count below
    // one is an error, while a negative span or weight only warns.
    const BoundCase cases[] = {
        {"no clones", R"("components": [{"type": "MultipleSpawner", "count": 0}])",
         BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/count: must be at least 1, got 0"},
        {"a negative count", R"("components": [{"type": "MultipleSpawner", "count": -3}])",
         BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/count: must be at least 1, got -3"},
        {"a manager's stream of no clones",
         R"("components": [{"type": "MultipleSpawnerManager",
              "multipleSpawnNodes": [{"count": 2}, {"count": 0}]}])",
         BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/multipleSpawnNodes/1/count: must be at "
         "least 1, got 0"},
        {"a negative span: the clones come before their leader",
         R"("components": [{"type": "MultipleSpawner", "count": 2, "timeSpan": -4}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/timeSpan: must be at least 0, got -4"},
        {"a negative weight in a bank",
         R"("components": [{"type": "ObjectSpawner", "objectBank": [{"weight": 1},
              {"weight": -1}]}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/objectBank/1/weight: must be at least 0, "
         "got -1"},
    };
    engine::test::ExpectBoundCases(cases);
}

// --- Banks ------------------------------------------------------------------------------------

TEST(ObjectBank, CumulativeSharesPickTheFirstNodeADrawReaches) {
    std::vector<ObjectBankNode> bank(3);
    // Normalizing stores running totals, not single shares: weights 1, 1 and 2 of 4 give 0.25, 0.5
    // and 1.0. The last value of 1 makes sure that the largest draw still finds a node.
    bank[0].weight = 1;
    bank[1].weight = 1;
    bank[2].weight = 2;
    ASSERT_TRUE(ObjectBankNode::Normalize(bank));
    EXPECT_FLOAT_EQ(bank[0].normalizedWeight, 0.25f);
    EXPECT_FLOAT_EQ(bank[1].normalizedWeight, 0.5f);
    EXPECT_FLOAT_EQ(bank[2].normalizedWeight, 1.0f);
    // A draw equal to a node's total belongs to that node: 0.25 takes the first, 0.26 the second.
    const std::pair<float, int> draws[] = {{0, 0},    {0.25f, 0}, {0.26f, 1},
                                           {0.5f, 1}, {0.51f, 2}, {1, 2}};
    for (const auto& [r, index] : draws)
        EXPECT_EQ(ObjectBankNode::Pick(bank, r, true), &bank[index]) << r;

    // Weights summing to nothing leave no share to meet: every draw is the last node.
    std::vector<ObjectBankNode> none(2);
    none[0].weight = none[1].weight = 0;
    EXPECT_FALSE(ObjectBankNode::Normalize(none));
    for (float r : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(ObjectBankNode::Pick(none, r, false), &none[1]) << r;
    // An empty bank gives null, so a caller has to test the result before using it.
    EXPECT_EQ(ObjectBankNode::Pick({}, 0.5f, true), nullptr);
}

TEST_F(Spawning, AnObjectSpawnerThrowsBankObjectsByWeightFromPoolsOrFreshCopies) {
    // Has to come before the spawner's first step, so that the pool manager is there when the bank
    // is prepared.
    UsePools();
    GameObject& mine = Template("Mine", true);
    GameObject& drone = Template("Drone", false);
    GameObject* gun = tw->CreateGameObject("Thrower");
    auto* spawner = gun->AddComponent<ObjectSpawner>();
    // One barrel makes one object a volley, which the total below depends on.
    spawner->barrels.resize(1);
    spawner->objectBank.resize(2);
    spawner->objectBank[0].gameObject = &mine;
    spawner->objectBank[0].weight = 1;
    spawner->objectBank[1].gameObject = &drone;
    spawner->objectBank[1].weight = 3;
    // The first step prepares the bank: it marks the entries with a poolable root and turns the
    // weights 1 and 3 into totals of 0.25 and 1. The checks and volleys below need this done.
    tw.Step();
    EXPECT_TRUE(spawner->objectBank[0].poolable);
    EXPECT_FALSE(spawner->objectBank[1].poolable) << "no poolable root";
    EXPECT_FLOAT_EQ(spawner->objectBank[0].normalizedWeight, 0.25f);

    const int volleys = 400;
    for (int i = 0; i < volleys; ++i)
        spawner->ShootProjectiles();
    // Counts active objects only, since a pool may also hold sleeping copies under the same name
    // that were never thrown.
    auto live = [&](const std::string& name) {
        const std::vector<GameObject*> all = Named(name);
        return std::count_if(all.begin(), all.end(),
                             [](const GameObject* o) { return o->activeSelf(); });
    };
    const auto mines = live("Mine(Clone)");
    const auto drones = live("Drone(Clone)");
    EXPECT_EQ(mines + drones, volleys) << "one object a volley";
    // A quarter mines under the fixed seed, within a few standard deviations (about 9).
    EXPECT_NEAR(static_cast<double>(mines), volleys / 4.0, 30);
    // The pooled ones are the pool's copies, placed and switched on by the weapon.
    const std::shared_ptr<ObjectPool> pool = manager.poolManager->GetPool(&mine);
    ASSERT_NE(pool, nullptr);
    // Goes over the sleeping copies as well: a copy has to know its pool, or it could not be
    // returned there.
    for (GameObject* copy : Named("Mine(Clone)"))
        EXPECT_EQ(copy->GetComponent<SpawnTestPooled>()->GetPool(), pool.get());
}

// --- Random spawns ----------------------------------------------------------------------------

TEST_F(Spawning, ARandomSpawnLandsInsideItsShapeAroundItsCentre) {
    GameObject& section = Section("Section", 40);
    // The size sets the playable centre: progress 10 plus half the height of 16 gives y = 18.
    section.GetComponent<LevelSectionInfo>()->playableWidth = 9;
    section.GetComponent<LevelSectionInfo>()->playableHeight = 16;
    Place(section);
    level().progress = 10; // the playable centre is (0, 18)
    GameObject& marker = Template("Marker", false);
    marker.AddComponent<SpawnTestMarker>();

    // The bounds are in world units. The rectangle set below covers x from -2 to 2 and y from 0 to
    // 1, and the relative row adds the centre's 18 to y.
    struct Case {
        const char* what;
        RandomSpawnObject::Shape shape;
        bool relative;
        glm::vec2 low, high;
    };
    const Case cases[] = {
        {"a rectangle above the playable centre",
         RandomSpawnObject::Shape::rect,
         true,
         {-2, 18},
         {2, 19}},
        {"a rectangle around the origin", RandomSpawnObject::Shape::rect, false, {-2, 0}, {2, 1}},
        {"a disc of radius 3 around the origin",
         RandomSpawnObject::Shape::circle,
         false,
         {-3, -3},
         {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* host = tw->CreateGameObject("Host");
        // The x and y of 5 must not show in the results, because drops are placed around the
        // origin or the playable centre. Of the host's position just the depth of 2 is taken over.
        host->transform().SetPosition({5, 5, 2});
        auto* random = host->AddComponent<RandomSpawnObject>();
        random->objectToSpawn = &marker;
        random->shape = c.shape;
        random->relativeToCenterOfPlayableRect = c.relative;
        random->radius = 3;
        random->rect.x = -2;
        random->rect.width = 4;
        random->rect.height = 1;
        // Starts with the bounds inside out, so the first drop sets both of them.
        glm::vec2 low(1e9f), high(-1e9f);
        for (int i = 0; i < 200; ++i) {
            GameObject* dropped = random->SpawnNow();
            ASSERT_NE(dropped, nullptr);
            const glm::vec3 at = dropped->transform().position();
            ASSERT_FLOAT_EQ(at.z, 2) << "at the spawner's depth";
            if (c.shape == RandomSpawnObject::Shape::circle) {
                // The box test below would let a point in the square's corner pass, for example
                // (2.9, 2.9), so the disc needs its own distance check.
                ASSERT_LE(glm::length(glm::vec2(at)), 3.0001f);
            }
            low = glm::min(low, glm::vec2(at));
            high = glm::max(high, glm::vec2(at));
            ASSERT_EQ(dropped->GetComponent<SpawnTestMarker>()->spawner, host);
            tw->DestroyImmediate(dropped);
        }
        // Inside the bounds and spread over most of them.
        const glm::vec2 span = c.high - c.low;
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_GE(low[axis], c.low[axis] - 1e-4f) << axis;
            EXPECT_LE(high[axis], c.high[axis] + 1e-4f) << axis;
            // The extremes have to reach the outer fifth on either side. For x from -2 to 2 the
            // lowest of 200 drops must be below -1.2 and the highest above 1.2, which catches a
            // generator stuck near the middle.
            EXPECT_LT(low[axis], c.low[axis] + 0.2f * span[axis]) << axis;
            EXPECT_GT(high[axis], c.high[axis] - 0.2f * span[axis]) << axis;
        }
        tw->DestroyImmediate(host);
    }
    EXPECT_TRUE(tw.log().Contains("random spawn enabled"));
}

TEST_F(Spawning, APooledRandomSpawnerDropsOnEachTakeAndNothingOnReturn) {
    ObjectPoolManager& pools = UsePools();
    GameObject& marker = Template("Marker", false);
    GameObject& flare = Template("Flare", true);
    auto* random = flare.AddComponent<RandomSpawnObject>();
    random->objectToSpawn = &marker;
    random->radius = 1;
    // Registering fills the pool with copies. None of these may drop a marker, since a drop
    // belongs to taking an object out.
    ASSERT_TRUE(pools.RegisterPool(&flare, 2, 10, 2, true));
    std::shared_ptr<ObjectPool> pool = pools.GetPool(&flare);
    EXPECT_TRUE(Named("Marker(Clone)").empty()) << "filling the pool drops nothing";

    GameObject* first = pool->GetObjectFromPool();
    GameObject* second = pool->GetObjectFromPool();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Named("Marker(Clone)").size(), 2u);
    // Returning adds no drop, but the markers already dropped stay, as they do not belong to the
    // flare.
    pool->ReturnObjectToPool(first);
    EXPECT_EQ(Named("Marker(Clone)").size(), 2u);
    // The returned object is handed out again, so the third drop shows that the spawner fires each
    // time it is taken, not once in its life.
    ASSERT_EQ(pool->GetObjectFromPool(), first);
    EXPECT_EQ(Named("Marker(Clone)").size(), 3u);
}

// --- Weapons switched on by progress ----------------------------------------------------------

class SpawnWeaponSwitch : public Spawning {
protected:
    // A fighter with a switched-off weapon below the object tagged "Player".
    WeaponBase& FighterWeapon() {
        // The tagged body and the gun are siblings, so the gun is not found below the tag itself.
        // The two meet at the root, which carries the FighterBase.
        GameObject* root = tw->CreateGameObject("Fighter");
        root->AddComponent<FighterBase>();
        GameObject* body = tw->CreateGameObject("Body");
        body->transform().SetParent(&root->transform());
        body->SetTag("Player");
        GameObject* gun = tw->CreateGameObject("Gun");
        gun->transform().SetParent(&root->transform());
        auto* weapon = gun->AddComponent<WeaponBase>();
        weapon->SetEnabled(false);
        // Remembered because callers get the weapon alone but have to destroy the whole fighter
        // between cases.
        fighter = root;
        return *weapon;
    }

    GameObject* fighter = nullptr;
};

// The switch compares once, on its first step, and then turns itself off. Progress must be greater
// than the mark, so 5 against 5 leaves the weapon off.
TEST_F(SpawnWeaponSwitch, AfterProgressChecksOnceAtItsFirstStep) {
    struct Case {
        const char* what;
        float progress;
        bool enabled;
    };
    const Case cases[] = {
        {"before the mark", 3, false},
        {"at the mark: it must be passed", 5, false},
        {"beyond the mark", 5.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponBase& weapon = FighterWeapon();
        // Set before the step, because that step is the single moment at which the progress is
        // read.
        level().progress = c.progress;
        auto* check = tw->CreateGameObject("Check")->AddComponent<EnableWeaponAfterProgress>();
        check->progress = 5;
        tw.Step();
        EXPECT_EQ(weapon.enabled(), c.enabled);
        EXPECT_FALSE(check->enabled()) << "it checks once";
        // A later pass of the mark changes nothing.
        level().progress = 100;
        tw.Step();
        EXPECT_EQ(weapon.enabled(), c.enabled);
        // The fighter has to go before the next row, or two objects with the "Player" tag would
        // exist and the check might find the old weapon.
        tw->DestroyImmediate(fighter);
        tw->DestroyImmediate(&check->gameObject());
    }
}

// Unlike the switch above, this one keeps waiting through earlier steps and fires when its mark is
// reached: 3.9 does nothing and exactly 4 is enough.
TEST_F(SpawnWeaponSwitch, TheIntroSwitchTurnsEverythingOnAtItsMarkOnce) {
    WeaponBase& player = FighterWeapon();
    auto* turret = tw->CreateGameObject("Turret")->AddComponent<WeaponBase>();
    turret->SetEnabled(false);
    auto* animator = tw->CreateGameObject("Doors")->AddComponent<engine::Animator>();
    animator->SetEnabled(false);
    GameObject* lights = tw->CreateGameObject("Lights");
    lights->SetActive(false);
    auto* intro = tw->CreateGameObject("Intro")->AddComponent<EnableIntroTaxiWeaponByProgress>();
    intro->enableAfterProgress = 4;
    intro->weaponsToEnable.emplace_back(turret);
    intro->playerWeaponToEnable.emplace_back(&player);
    intro->animatorToEnable = animator;
    intro->gameObjectsToEnable.emplace_back(lights);
    // An entry whose object has gone is skipped.
    GameObject* gone = tw->CreateGameObject("Gone");
    // The entry is added while the object still exists and then loses it, so the list holds a
    // reference to nothing when the switch fires. The other entries must be switched on all the
    // same.
    intro->gameObjectsToEnable.emplace_back(gone);
    tw->DestroyImmediate(gone);

    level().progress = 3.9f;
    tw.Step();
    EXPECT_FALSE(turret->enabled() || player.enabled() || animator->enabled() ||
                 lights->activeSelf());
    level().progress = 4;
    tw.Step();
    EXPECT_TRUE(turret->enabled() && player.enabled() && animator->enabled() &&
                lights->activeSelf());
    EXPECT_TRUE(intro->weaponEnabled());
    // Turns itself off after firing, so later steps do not switch on again what something else has
    // switched off since.
    EXPECT_FALSE(intro->enabled());
}

} // namespace
} // namespace Vexa
