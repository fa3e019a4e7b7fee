// Projectiles: death on contact and at the end of their life, the way back to their pool and
// the state a pooled projectile starts its next life with.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/DamageOnColide.h"
#include "game/combat/EnemyBase.h"
#include "game/pool/ObjectPool.h"
#include "game/weapons/ProjectileBase.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Pairs a short-lived projectile with the two ways it can end: return to the pool that made it, or
// destruction when it has none. MakeTemplate builds an inactive shot. A test then gets a copy
// either through Take, which runs both halves of leaving the pool, or through Instantiate followed
// by SetActive. Stepping the world lets age and contacts act on the copy. A frame is run before a
// test checks whether a killed shot was kept or is gone.
class ProjectileTest : public ::testing::Test {
protected:
    GameObject* MakeTemplate() {
        GameObject* shot = tw->CreateGameObject("Shot");
        shot->SetActive(false);
        shot->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        shot->AddComponent<DamageOnColide>()->damageInfo.baseDamage = 3;
        shot->AddComponent<SimpleProjectile>()->lifeSpan = 1.0f;
        return shot;
    }
    GameObject* Take(ObjectPool& pool) {
        GameObject* shot = pool.GetObjectFromPoolDefered();
        if (shot)
            pool.ObjectJustOutofPool(shot);
        return shot;
    }

    engine::test::TestWorld tw;
    // Built from tw, so it has to stay declared after it: members are initialised in declaration
    // order.
    engine::Physics2D& physics = engine::Physics2D::Install(tw.world());
};

TEST_F(ProjectileTest, APooledProjectileGoesBackOnDeathAndStartsItsNextLifeAfresh) {
    GameObject* shotTemplate = MakeTemplate();
    std::shared_ptr<ObjectPool> pool = ObjectPool::Create(shotTemplate, 1, 10, 1, true);
    pool->InitialPool();
    GameObject* shot = Take(*pool);
    ASSERT_NE(shot, nullptr);
    auto* projectile = shot->GetComponent<ProjectileBase>();
    EXPECT_EQ(projectile->GetPool(), pool.get());
    // These 10 steps and the 50 below together have to outlast the template's lifeSpan of 1.
    tw.Steps(10);

    // The end of its life kills it; it is kept, inactive, for the next take.
    tw.Steps(50);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_TRUE(projectile->isDead);
    tw.Frame();
    ASSERT_EQ(Take(*pool), shot) << "the same copy comes back out";
    EXPECT_FALSE(projectile->isDead);
    // Age has to count from this take. With the first life's spawn time kept, the shot would
    // already be past its lifeSpan.
    EXPECT_FLOAT_EQ(projectile->timeSpawnned, static_cast<float>(tw->time().time));
    tw.Steps(10);
    EXPECT_TRUE(shot->activeSelf()) << "a fresh life, not the old one's end";

    // Killed again on purpose: back to the pool again, never destroyed.
    projectile->Desinate();
    tw.Frame();
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(Take(*pool), shot);
}

TEST_F(ProjectileTest, AProjectileWithoutAPoolIsDestroyedOnDeath) {
    GameObject* shot = tw->Instantiate(*MakeTemplate());
    shot->SetActive(true);
    auto* projectile = shot->GetComponent<ProjectileBase>();
    // Pooling is enabled here but no pool owns the copy, and it is the missing pool that leads to
    // destruction.
    EXPECT_TRUE(projectile->PoolingEnabled());
    EXPECT_EQ(projectile->GetPool(), nullptr);
    // The id is taken while the shot is alive, because the pointer can't be used to ask whether
    // the object is gone.
    const engine::ObjectId id = shot->instanceId();
    tw.Step();
    projectile->Desinate();
    tw.Frame();
    EXPECT_EQ(engine::ObjectTable::Resolve(id), nullptr);
}

TEST_F(ProjectileTest, ContactWithABodyKillsItUnlessItIsToldToGoOn) {
    struct Case {
        const char* name;
        bool killAfterCollide;
        bool targetIsBody;
        bool dies;
    };
    const Case cases[] = {
        {"hits an enemy", true, true, true},
        {"passes a body when told to", false, true, false},
        {"an object that is neither body nor damage", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* target = tw->CreateGameObject("Target");
        target->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        EnemyBase* enemy = nullptr;
        if (c.targetIsBody) {
            enemy = target->AddComponent<EnemyBase>();
            // Enough to outlive the contact: a killed enemy removes itself.
            enemy->maxHP = 1000;
            enemy->initialHP = 1000;
        }
        GameObject* shot = tw->Instantiate(*MakeTemplate());
        // Set while the copy is still inactive, so the flag is in place before the first contact.
        shot->GetComponent<ProjectileBase>()->killAfterCollide = c.killAfterCollide;
        shot->transform().SetPosition({0, 0, 0});
        shot->SetActive(true);
        const engine::ObjectId id = shot->instanceId();
        tw.Steps(3);
        tw.Frame();
        EXPECT_EQ(engine::ObjectTable::Resolve(id) == nullptr, c.dies);
        // Both body cases expect damage, including the one whose shot survives: killAfterCollide
        // decides the shot's fate, not the hit.
        if (enemy) {
            EXPECT_LT(enemy->Hp(), 1000.0f) << "the contact damage landed";
        }
        // The raw pointer is used only after the id resolves. Removing both objects keeps a
        // surviving shot from meeting the next case's target.
        if (engine::ObjectTable::Resolve(id))
            tw->DestroyImmediate(shot);
        tw->DestroyImmediate(target);
    }
}

} // namespace
} // namespace Vexa
