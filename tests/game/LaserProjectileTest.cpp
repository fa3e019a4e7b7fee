// Beams: the fade added to their lifetime, the collider going off as the fade begins, and the
// lifetime given back when they return to their pool.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/pool/ObjectPool.h"
#include "game/weapons/LaserProjectile.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

TEST(LaserProjectileTest, TheFadeIsAddedToTheLifetimeAndGivenBackInThePool) {
    engine::test::TestWorld tw;
    engine::GameObject* beamTemplate = tw->CreateGameObject("Beam");
    beamTemplate->SetActive(false);
    auto* box = beamTemplate->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    auto* laser = beamTemplate->AddComponent<LaserProjectile>();
    laser->lifeSpan = 2.0f;
    laser->maxLength = 6;
    laser->maxWidth = 0.5f;
    laser->fadeoutCurve = engine::AnimationCurve::Linear(0, 1, 0.5f, 0);
    laser->fadeoutWidthCurve = engine::AnimationCurve::Linear(0, 1, 0.5f, 0);
    std::shared_ptr<ObjectPool> pool = ObjectPool::Create(beamTemplate, 1, 4, 1, true);
    pool->InitialPool();

    engine::GameObject* beam = pool->GetObjectFromPoolDefered();
    pool->ObjectJustOutofPool(beam);
    auto* live = beam->GetComponent<LaserProjectile>();
    auto* collider = beam->GetComponent<engine::BoxCollider2D>();
    EXPECT_FLOAT_EQ(live->lifeSpan.Eval(), 2.5f);
    EXPECT_FLOAT_EQ(collider->size().y, 6.0f);
    EXPECT_FLOAT_EQ(collider->offset().y, 3.0f);

    tw.Steps(95); // 1.9 s
    EXPECT_TRUE(collider->enabled());
    EXPECT_FLOAT_EQ(live->width, 0.5f);
    tw.Steps(15); // 2.2 s: into the fade
    EXPECT_FALSE(collider->enabled());
    EXPECT_LT(live->width, 0.5f);
    EXPECT_GT(live->width, 0.0f);
    tw.Steps(20); // 2.6 s: gone
    tw.Frame();
    EXPECT_FALSE(beam->activeSelf());
    EXPECT_FLOAT_EQ(live->lifeSpan.Eval(), 2.0f);

    // The next life starts whole again.
    ASSERT_EQ(pool->GetObjectFromPoolDefered(), beam);
    pool->ObjectJustOutofPool(beam);
    EXPECT_TRUE(collider->enabled());
    EXPECT_FLOAT_EQ(live->width, 0.5f);
    EXPECT_FLOAT_EQ(live->lifeSpan.Eval(), 2.5f);
}

} // namespace
} // namespace Vexa
