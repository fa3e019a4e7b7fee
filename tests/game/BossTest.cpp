// The fortress boss on its real data: its phases opened by the deaths of its parts through the
// hub, the charge of its lasers before the beam, the core it leaves behind and how that core is
// collected; and broken boss data reported with its file and field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/FighterBase.h"
#include "game/enemies/BossCore.h"
#include "game/enemies/BossLogo.h"
#include "game/level/LevelStatistics.h"
#include "game/weapons/LaserProjectile.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponControl.h"
#include "tests/game/AnyMission.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/TempDataRoot.h"
#include "tests/support/TestFighter.h"

namespace Vexa {
namespace {

using engine::GameObject;

using test::AnyMission;

class BossTest : public test::GameFlowFixture {
protected:
    BossTest() : store(tw.world(), engine::test::TestWorld::DataRoot()) {
        engine::Physics2D::Install(tw.world());
        store.LoadProject();
        StartLevel();
        gm().gameData->SetMissionContext(&missions);
        gm().gameData->currentMissions = GameDataModel::StringList{"any"};
    }
    ~BossTest() override { gm().gameData->SetMissionContext(nullptr); }

    GameObject* Spawn(const char* templatePath, glm::vec2 at = {0, 0}) {
        GameObject* copy = tw->Instantiate(*store.Template(templatePath));
        copy->transform().SetPosition({at, 0});
        return copy;
    }
    GameObject* Part(GameObject* boss, const char* path) {
        engine::Transform* t = boss->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    static void Hit(GameObject* part, float damage) {
        DamageInfoBase hit;
        hit.baseDamage = FzFloatExprValue(damage);
        part->GetComponent<EnemyBase>()->TakeDamage(hit, nullptr);
    }
    // The weapon script `id` of the boss is running its `action` first.
    static bool Runs(GameObject* boss, const std::string& id, WeaponActionType action) {
        std::vector<WeaponControl*> controls;
        boss->GetComponents(controls);
        for (const WeaponControl* c : controls)
            if (c->idString == id)
                return !c->weaponActions.empty() && c->weaponActions[0].action == action;
        return false;
    }
    // The player's fighter: a trigger circle tagged "Player" with a second collider on a part.
    GameObject* Fighter(glm::vec2 at) {
        GameObject* fighter = &test::AttachTestFighter(tw.world(), at)->gameObject();
        GameObject* wing = tw->CreateGameObject("Wing");
        wing->SetLayer(8);
        wing->transform().SetParent(&fighter->transform(), false);
        auto* wingCollider = wing->AddComponent<engine::CircleCollider2D>();
        wingCollider->SetIsTrigger(true);
        wingCollider->SetRadius(0.5f);
        return fighter;
    }

    AnyMission missions;
    engine::DataStore store;
};

// The fight, phase by phase: relays shield everything; with both gone the laser pods come out
// and the core rings; with both pods gone the shield drops and the core fires its spiral, fan
// and laser; the core's death leaves a boss core.
TEST_F(BossTest, EachPhaseOpensWhenThePartsOfTheOneBeforeHaveFallen) {
    GameObject* boss = Spawn("levels/common/fortress_core", {0, 6});
    tw.Step();
    auto* core = boss->GetComponent<EnemyBase>();
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->isBoss);
    const engine::Ref<GameObject> bossRef(boss);
    GameObject* shield = Part(boss, "Shield");
    GameObject* pods = Part(boss, "Pods");
    ASSERT_TRUE(shield && pods);

    struct Phase {
        bool podsOut, shielded, ringing, spiralling, lasering;
    };
    const auto phaseNow = [&] {
        return Phase{pods->activeSelf(), shield->activeSelf() && core->invulnerable2,
                     Runs(boss, "ring", WeaponActionType::fire),
                     Runs(boss, "spiral", WeaponActionType::fire),
                     Runs(boss, "laser", WeaponActionType::charge)};
    };
    struct Step {
        const char* part;
        Phase after;
    };
    const Phase one{false, true, false, false, false};
    const Phase two{true, true, true, false, false};
    const Phase three{true, false, false, true, true};
    const Step steps[] = {
        {nullptr, one}, {"RelayL", one}, {"RelayR", two}, {"Pods/PodL", two}, {"Pods/PodR", three}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.part ? s.part : "start");
        if (s.part) {
            // The core refuses every hit until its shield is down.
            Hit(boss, 50);
            EXPECT_FLOAT_EQ(core->Hp(), 160.0f);
            Hit(Part(boss, s.part), 1000);
            tw.Step();
        }
        const Phase now = phaseNow();
        EXPECT_EQ(now.podsOut, s.after.podsOut);
        EXPECT_EQ(now.shielded, s.after.shielded);
        EXPECT_EQ(now.ringing, s.after.ringing);
        EXPECT_EQ(now.spiralling, s.after.spiralling);
        EXPECT_EQ(now.lasering, s.after.lasering);
    }

    Hit(boss, 100);
    EXPECT_FLOAT_EQ(core->Hp(), 60.0f);
    EXPECT_EQ(tw->FindObjectOfType<BossCore>(), nullptr);
    tw.Steps(20); // past the hit window
    Hit(boss, 100);
    tw.Step();
    EXPECT_FALSE(bossRef) << "the boss is gone";
    BossCore* left = tw->FindObjectOfType<BossCore>();
    ASSERT_NE(left, nullptr) << "and left its core where it died";
    EXPECT_NEAR(left->transform().position().y, 6.0f, 1e-4f);
    EXPECT_EQ(LevelStatistics::Instance().bossCoreSpawned, 1);
}

// Parts tell their own boss only: breaking one fortress's relays leaves another shielded.
TEST_F(BossTest, APartsFallOpensOnlyItsOwnBoss) {
    GameObject* bosses[] = {Spawn("levels/common/fortress_core", {-20, 6}),
                            Spawn("levels/common/fortress_core", {20, 6})};
    tw.Step();
    Hit(Part(bosses[0], "RelayL"), 1000);
    Hit(Part(bosses[0], "RelayR"), 1000);
    tw.Step();
    EXPECT_TRUE(Part(bosses[0], "Pods")->activeSelf());
    EXPECT_FALSE(Part(bosses[1], "Pods")->activeSelf());
}

// A pod's laser charges first, its glow growing and the gun shaking, then the beam comes and
// goes after its second.
TEST_F(BossTest, ThePodLaserChargesVisiblyThenFiresItsBeam) {
    GameObject* boss = Spawn("levels/common/fortress_core", {0, 6});
    tw.Step();
    Hit(Part(boss, "RelayL"), 1000);
    Hit(Part(boss, "RelayR"), 1000);
    tw.Step();
    GameObject* gun = Part(boss, "Pods/PodL/LaserMount/LaserGun");
    ASSERT_NE(gun, nullptr);
    std::vector<WeaponBase*> weapons;
    gun->GetComponents(weapons);
    WeaponBase* laser = nullptr;
    for (WeaponBase* w : weapons)
        if (w->weaponName == "laser")
            laser = w;
    ASSERT_NE(laser, nullptr);
    const auto beam = [&] { return gun->GetComponentInChildren<LaserProjectile>(); };
    const auto glow = [&] { return gun->transform().Find("LaserGlow(Clone)"); };

    tw.Steps(60); // 0.8 s of delay, then 0.4 s into the charge
    EXPECT_EQ(laser->firingState(), WeaponBase::FiringState::charging);
    EXPECT_NE(glow(), nullptr) << "the charge shows";
    EXPECT_EQ(beam(), nullptr) << "no beam while charging";

    tw.Steps(55); // 0.1 s into the fire
    EXPECT_EQ(laser->firingState(), WeaponBase::FiringState::firing);
    LaserProjectile* shot = beam();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_GT(shot->length, 10.0f);
    EXPECT_LT(shot->transform().up().y, -0.99f) << "downwards";
    // From the gun's mount below the pod (the charge's shake works about the mount).
    const glm::vec3 pod = Part(boss, "Pods/PodL")->transform().position();
    EXPECT_NEAR(shot->transform().position().y, pod.y - 0.55f, 0.1f);

    tw.Steps(70); // past its second and its fade
    tw.Frame();
    EXPECT_EQ(beam(), nullptr);
}

// The core counts once however many of the fighter's colliders touch it, only the fighter
// collects, a dead core collects nothing, and a collected core goes.
TEST_F(BossTest, TheFightersTouchCollectsTheCoreOnce) {
    struct Case {
        const char* name;
        bool fighter;
        bool deadFirst;
        int collected;
    };
    const Case cases[] = {{"the fighter, with two colliders", true, false, 1},
                          {"an enemy shot", false, false, 0},
                          {"a core already dead", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelStatistics::Clear();
        gm().gameData->intDailyMissionProgress->clear();
        GameObject* coreObject = Spawn("levels/boss/boss_core", {0, 0});
        auto* core = coreObject->GetComponent<BossCore>();
        const engine::Ref<GameObject> coreRef(coreObject);
        GameObject* toucher = nullptr;
        if (c.fighter) {
            toucher = Fighter({20, 0});
        } else {
            toucher = tw->CreateGameObject("Shot");
            toucher->SetLayer(tw->settings().NameToLayer("Player"));
            auto* collider = toucher->AddComponent<engine::CircleCollider2D>();
            collider->SetIsTrigger(true);
            collider->SetRadius(0.5f);
            toucher->transform().SetPosition({20, 0, 0});
        }
        tw.Step();
        EXPECT_EQ(LevelStatistics::Instance().bossCoreSpawned, 1);
        if (c.deadFirst) {
            // Left to lie dead, as a core whose data does not destroy it.
            core->destroyAfterDead = false;
            core->Dead(DeadCause::endOfLife);
        }
        toucher->transform().SetPosition({0, 0, 0});
        tw.Step();
        tw.Step();
        EXPECT_EQ(LevelStatistics::Instance().bossCoreKilled, c.collected);
        EXPECT_EQ(gm().gameData->GetIntMissionProgress("pickBuffBossCore"), c.collected);
        EXPECT_EQ(static_cast<bool>(coreRef), c.collected == 0);
        tw->Destroy(coreRef.get());
        tw->Destroy(toucher);
        tw.Frame();
    }
}

// The title goes when its animation says it has finished, and not before.
TEST_F(BossTest, TheTitleLeavesAtTheEndOfItsAnimation) {
    GameObject* title = Spawn("levels/boss/fortress_logo");
    const engine::Ref<GameObject> titleRef(title);
    ASSERT_NE(title->GetComponent<BossLogo>(), nullptr);
    tw.Frames(60);
    EXPECT_TRUE(titleRef) << "shown for a while";
    EXPECT_GT(title->transform().localScale().x, 0.5f);
    tw.Frames(180);
    EXPECT_FALSE(titleRef);
}

// Broken boss data stops the load with the file and the field at fault.
TEST(BossData, BrokenFieldsAreReportedWithTheirFileAndPointer) {
    struct Case {
        const char* templatePath;
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"levels/common/fortress_core", "\"bossCoreCount\": 1", "\"bossCoreCount\": \"one\"",
         "templates/levels/common/fortress_core.json: /components/2/bossCoreCount"},
        {"levels/common/fortress_core", "\"ref\": \"Phase3/Unshield\"",
         "\"ref\": \"Phase9/Unshield\"",
         "templates/levels/common/fortress_core.json: "
         "/components/5/messageResponses/1/events/0"},
        {"levels/boss/boss_core", "\"outOfBoundSurvivalTime\": 1",
         "\"outOfBoundSurvivalTime\": [1]",
         "templates/levels/boss/boss_core.json: /components/2/outOfBoundSurvivalTime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        engine::test::TempDataRoot root(engine::test::TestWorld::DataRoot());
        const std::string file = std::string("templates/") + c.templatePath + ".json";
        std::string text = root.Read(file);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        root.Write(file, text);
        engine::test::TestWorld tw;
        engine::DataStore store(tw.world(), root.path());
        store.LoadProject();
        std::string error = "(no error)";
        try {
            store.Template(c.templatePath);
        } catch (const engine::DataError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
} // namespace Vexa
