// Level1's enemies on their real data: the strike darts that dive at the marks they drop, the
// mines that burst on the fighter, and the fortress core that sways with its parts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/FighterBase.h"
#include "game/enemies/AttackIncomingIndicator.h"
#include "game/enemies/EnemyMovement.h"
#include "game/level/LevelInfo.h"
#include "game/movement/MovementComponent.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/weapons/ProjectileBase.h"
#include "game/weapons/TracingTarget.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/TestFighter.h"

namespace Vexa {
namespace {

using engine::GameObject;

class Level1DataTest : public test::GameFlowFixture {
protected:
    Level1DataTest() : store(tw.world(), engine::test::TestWorld::DataRoot()) {
        engine::Physics2D::Install(tw.world());
        store.LoadProject();
        StartLevel();
        gm().poolManager = tw->CreateGameObject("Pools")->AddComponent<ObjectPoolManager>();
        AddSection(400);
    }

    GameObject* Spawn(const char* templatePath, glm::vec2 at) {
        GameObject* copy = tw->Instantiate(*store.Template(templatePath));
        copy->transform().SetPosition({at, 0});
        return copy;
    }
    // The player's fighter: a trigger circle tagged "Player" on the player's layer.
    FighterBase* Fighter(glm::vec2 at) { return test::AttachTestFighter(tw.world(), at); }
    // Physics steps until `done` holds, for at most `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const int steps = static_cast<int>(seconds / tw->time().fixedDeltaTime);
        for (int i = 0; i < steps; ++i) {
            if (done())
                return true;
            tw.Step();
        }
        return done();
    }
    // An active projectile whose object is named `name` (a pooled copy keeps its template's).
    ProjectileBase* LiveProjectile(const std::string& name) {
        std::vector<ProjectileBase*> all;
        tw->FindObjectsOfType(all);
        for (ProjectileBase* p : all)
            if (p->gameObject().activeInHierarchy() && p->gameObject().name().starts_with(name))
                return p;
        return nullptr;
    }

    engine::DataStore store;
};

// A carrier launches darts from its pool; each take drops a mark low in the view, and the dart
// homes on it. The mark's reticle slows as the dart closes in (its "progress" falls with the
// distance), and the mark goes with the dart: burst on the mark, or on a fighter standing there.
TEST_F(Level1DataTest, StrikeDartsDiveAtTheMarksTheyDropAndTheMarksGoWithThem) {
    for (const bool fighterOnMark : {false, true}) {
        SCOPED_TRACE(fighterOnMark ? "the fighter waits on the mark" : "nothing on the mark");
        GameObject* carrier = Spawn("levels/common/strike_carrier", {0, 19});
        AttackIncomingIndicator* mark = nullptr;
        ASSERT_TRUE(StepUntil(
            [&] { return (mark = tw->FindObjectOfType<AttackIncomingIndicator>()) != nullptr; },
            3));
        const engine::Ref<GameObject> markObject(&mark->gameObject());
        const glm::vec2 at(mark->transform().position());
        const glm::vec2 centre = LevelInfo::Find()->PlayableRect().center();
        EXPECT_LE(std::abs(at.x - centre.x), 3.5f + 1e-4f);
        EXPECT_GE(at.y - centre.y, -6.5f - 1e-4f) << "in the lower part of the view";
        EXPECT_LE(at.y - centre.y, -3.0f + 1e-4f);
        ASSERT_NE(mark->src.get(), nullptr) << "the mark knows its attacker";
        const engine::Ref<GameObject> dart(&mark->src->gameObject());
        EXPECT_EQ(dart->GetComponent<TracingTarget>()->tracingTarget.get(), markObject.get());
        tw->Destroy(carrier);

        // Out of the way first: contacts begin when colliders come to overlap.
        FighterBase* fighter = fighterOnMark ? Fighter({20, 0}) : nullptr;
        const auto* animator = markObject->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        tw.Step();
        const float first = animator->GetFloat("progress");
        float last = first;
        float nearest = 1e9f;
        ASSERT_TRUE(StepUntil(
            [&] {
                if (!markObject)
                    return true;
                // The mark keeps its place in the view, and so does a waiting fighter.
                const glm::vec3 mark = markObject->transform().position();
                if (fighter)
                    fighter->transform().SetPosition(mark);
                last = animator->GetFloat("progress");
                nearest = std::min(nearest, glm::distance(dart->transform().position(), mark));
                return false;
            },
            6));
        EXPECT_GT(first, 0.7f) << "the dart starts far from its mark";
        EXPECT_LT(last, 0.2f) << "and arrives";
        EXPECT_LT(nearest, fighterOnMark ? 1.0f : 0.3f);
        EXPECT_FALSE(dart->activeSelf()) << "back in its pool";
        if (fighter) {
            EXPECT_LT(fighter->Hp(), 100.0f) << "the dart hit the fighter";
            tw->Destroy(&fighter->gameObject());
        }
        tw.Step();
    }
}

// A mine placed in a section and one thrown by the mine layer hurt the fighter they touch and
// burst on it.
TEST_F(Level1DataTest, MinesHurtTheFighterTheyTouchAndBurstOnIt) {
    struct Case {
        const char* what;
        bool thrown;
    };
    const Case cases[] = {{"a placed mine", false}, {"a mine from the mine layer", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Out of the way until its spawn grace is over and enemies meet it.
        FighterBase* fighter = Fighter({20, 0});
        ASSERT_TRUE(
            StepUntil([&] { return fighter->Hp() > 0 && fighter->gameObject().layer() == 8; }, 5));
        GameObject* layer = nullptr;
        ProjectileBase* mine = nullptr;
        if (c.thrown) {
            layer = Spawn("levels/common/mine_layer", {0, 16});
            ASSERT_TRUE(StepUntil([&] { return (mine = LiveProjectile("Mine")) != nullptr; }, 8));
            tw->Destroy(layer);
        } else {
            mine = Spawn("levels/common/mine", {0, 12})->GetComponent<ProjectileBase>();
            ASSERT_NE(mine, nullptr);
        }
        const engine::Ref<GameObject> mineObject(&mine->gameObject());
        fighter->transform().SetPosition(mineObject->transform().position());
        tw.Steps(3);
        EXPECT_FLOAT_EQ(fighter->Hp(), 98.0f) << "one contact, once";
        EXPECT_TRUE(!mineObject || !mineObject->activeInHierarchy()) << "the mine burst";
        tw->Destroy(&fighter->gameObject());
        tw.Step();
    }
}

// The fortress core circles its wave slowly where the breakout places it, its relays and pods
// moving with it, and never so far off its line that the core it leaves misses a fighter there.
TEST_F(Level1DataTest, TheFortressCoreSwaysWithItsPartsCloseToItsLine) {
    GameObject* section = store.Template("levels/level1/breakout");
    ASSERT_NE(section, nullptr);
    const engine::Transform* placed = section->transform().Find("BossWave/Core");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->gameObject().GetComponent<EnemyMovement>()->rotateAroundObject.get(),
              &section->transform().Find("BossWave")->gameObject())
        << "the breakout names the centre";

    GameObject* wave = tw->CreateGameObject("BossWave");
    wave->transform().SetPosition({0, 12, 0});
    GameObject* boss =
        tw->Instantiate(*store.Template("levels/common/fortress_core"), &wave->transform());
    boss->GetComponent<EnemyMovement>()->rotateAroundObject = wave;
    const engine::Transform* relay = boss->transform().Find("RelayL");
    tw.Step();
    const glm::vec2 start(boss->transform().position());
    const glm::vec2 relayOffset = glm::vec2(relay->position()) - start;
    float travelled = 0;
    for (int i = 0; i < 600; ++i) {
        tw.Step();
        const glm::vec2 now(boss->transform().position());
        travelled = std::max(travelled, glm::distance(now, start));
        ASSERT_NEAR(glm::distance(now, glm::vec2(0, 12)), 0.8f, 1e-3f);
        ASSERT_LT(std::abs(now.x), 0.9f) << "a core left here still meets a fighter on x = 0";
        ASSERT_LT(glm::distance(glm::vec2(relay->position()) - now, relayOffset), 1e-3f);
    }
    EXPECT_GT(travelled, 1.2f) << "ten seconds take it well round its circle";
}

} // namespace
} // namespace Vexa
