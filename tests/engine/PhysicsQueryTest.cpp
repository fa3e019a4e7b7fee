// Static queries: overlap by layer mask, points, rays; shapes of every collider kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

using Names = std::vector<std::string>;

// Sorted so that tests do not depend on the order in which a query finds colliders; expected lists
// must therefore be written alphabetically.
Names NamesOf(const std::vector<Collider2D*>& colliders) {
    Names names;
    for (Collider2D* c : colliders)
        names.push_back(c->gameObject().name());
    std::sort(names.begin(), names.end());
    return names;
}

class PhysicsQueryTest : public ::testing::Test {
protected:
    // Position and layer are set before the component is added, so the collider starts out in its
    // final place and on its final layer.
    template <class C> C* Add(const std::string& name, glm::vec2 at, int layer = 0) {
        GameObject* o = world->CreateGameObject(name);
        o->transform().SetPosition({at, 0});
        o->SetLayer(layer);
        return o->AddComponent<C>();
    }

    TestWorld world;
    // Must stay below the world member: members are initialised in declaration order, and the
    // install needs a finished world.
    Physics2D& physics = Physics2D::Install(world.world());
};

TEST_F(PhysicsQueryTest, OverlapCircleAllHonoursTheMaskAndSkipsDisabledColliders) {
    // Against a circle of radius 1 at the origin: Enemy and Pickup have radius 0.5 and begin at
    // distance 0.5, Wall's lower face is at 0.7, and Far is about 7 away. Off sits in the very
    // centre, so being disabled is its one reason to be missed.
    Add<CircleCollider2D>("Enemy", {1, 0}, 9)->SetIsTrigger(true);
    Add<BoxCollider2D>("Wall", {0, 1.2f}, 4);
    Add<CircleCollider2D>("Pickup", {-1, 0}, 12);
    Add<CircleCollider2D>("Far", {5, 5}, 9);
    Add<CircleCollider2D>("Off", {0, 0}, 9)->SetEnabled(false);
    world.Step();

    const struct {
        std::uint32_t mask;
        Names expected;
    } cases[] = {
        {Physics2D::kAllLayers, {"Enemy", "Pickup", "Wall"}},
        {1u << 9, {"Enemy"}},
        {(1u << 9) | (1u << 12), {"Enemy", "Pickup"}},
        {1u << 4, {"Wall"}},
        {1u << 5, {}},
    };
    // Room for 8 is reserved up front and at most three colliders are found, so the vector has no
    // need to grow and its data pointer must stay the same. The last case expects nothing, which
    // also proves that earlier results are cleared.
    std::vector<Collider2D*> found;
    found.reserve(8);
    const auto* storage = found.data();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 1.0f, c.mask, found),
                  static_cast<int>(c.expected.size()));
        EXPECT_EQ(NamesOf(found), c.expected);
    }
    EXPECT_EQ(found.data(), storage) << "the caller's storage is reused";
    EXPECT_EQ(physics.OverlapCircle({0, 0}, 1.0f, 1u << 5), nullptr);
    // Checked with ASSERT because the next line dereferences the result.
    ASSERT_NE(physics.OverlapCircle({0, 0}, 1.0f, 1u << 12), nullptr);
    EXPECT_EQ(physics.OverlapCircle({0, 0}, 1.0f, 1u << 12)->gameObject().name(), "Pickup");

    // Enemy is the one enabled layer 9 collider within reach, so leaving out triggers brings the
    // count to 0.
    physics.queriesHitTriggers = false;
    EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 1.0f, 1u << 9, found), 0) << "Enemy is a trigger";
}

TEST_F(PhysicsQueryTest, ShapesOfEveryKindContainTheirPoints) {
    // An L: the square notch at the top right is outside.
    auto* ell = Add<PolygonCollider2D>("L", {0, 0});
    // The outline is concave. A convex hull around these points would wrongly contain (1.5, 1.4),
    // so the notch has to be left out by the shape itself.
    ell->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    auto* box = Add<BoxCollider2D>("Box", {10, 0});
    box->SetSize({2, 1});
    // The two box points below tell the turned box from the unturned one: (10.4, 0.9) is inside
    // only after turning, (10.9, 0.4) only before.
    box->transform().SetEulerZ(90); // now 1 wide, 2 high
    auto* ring = Add<CircleCollider2D>("Ring", {-10, 0});
    ring->SetOffset({1, 0});
    // The scale applies to the offset as well as the radius: -10 + 1 * 2 = -8 and 0.5 * 2 = 1. The
    // point at -9.5 is 1.5 from that centre and misses, though it would be inside if the offset
    // were left unscaled at -9.
    ring->transform().SetLocalScale({2, 2, 1}); // radius 1 at (-8, 0)
    Add<EdgeCollider2D>("Edge", {0, -10});
    world.Step();

    const struct {
        glm::vec2 point;
        const char* hit; // null: nothing there
    } cases[] = {
        {{0.5f, 1.5f}, "L"},    {{1.5f, 0.5f}, "L"},      {{1.5f, 1.5f}, nullptr},
        {{10.4f, 0.9f}, "Box"}, {{10.9f, 0.4f}, nullptr}, {{-7.2f, 0}, "Ring"},
        {{-9.5f, 0}, nullptr},  {{0, -10}, nullptr}, // an edge has no inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        Collider2D* hit = physics.OverlapPoint(c.point);
        // Both sides turn null into "none", so a miss compares as text and neither side builds a
        // string from a null pointer.
        EXPECT_EQ(hit ? hit->gameObject().name() : "none", c.hit ? c.hit : "none");
    }
    EXPECT_TRUE(ell->OverlapPoint({0.5f, 0.5f}));
    const Rect bounds = box->bounds();
    // Turned, the box spans 10 ± 0.5 across and 0 ± 1 upwards. The tolerance absorbs rounding from
    // the rotation.
    EXPECT_NEAR(bounds.xMin(), 9.5f, 1e-5f);
    EXPECT_NEAR(bounds.yMax(), 1.0f, 1e-5f);
    EXPECT_NE(physics.OverlapCircle({0, -9.9f}, 0.2f), nullptr) << "but it crosses circles";
}

TEST_F(PhysicsQueryTest, RaycastReportsTheFirstHitOnTheMask) {
    Add<BoxCollider2D>("Near", {3, 0}, 4);   // faces x = 2.5
    Add<CircleCollider2D>("Far", {6, 0}, 9); // faces x = 5.5
    world.Step();

    RaycastHit2D hit = physics.Raycast({0, 0}, {2, 0}); // the direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    // Distance is in world units: with a direction of length 2 the hit is still reported at 2.5,
    // not 1.25.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    // The normal points out of the face that was hit, back towards the start of the ray.
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);

    // Near still stands in the way but is on layer 4, so the ray passes it and stops at 6 - 0.5 =
    // 5.5.
    hit = physics.Raycast({0, 0}, {1, 0}, 100, 1u << 9);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);

    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 2.0f)) << "too short";
    EXPECT_FALSE(physics.Raycast({0, 0}, {-1, 0}));

    // Starts at Near's centre.
    hit = physics.Raycast({3, 0}, {1, 0});
    ASSERT_TRUE(hit) << "starting inside hits at once";
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(PhysicsQueryTest, QueriesSeeCollidersMovedAtTheNextStep) {
    auto* c = Add<CircleCollider2D>("Mover", {0, 0});
    EXPECT_NE(physics.OverlapPoint({0, 0}), nullptr) << "a new collider is found at once";
    c->transform().SetPosition({5, 0, 0});
    world.Step();
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({5, 0}), c);
    c->SetRadius(2);
    world.Step();
    // With radius 2 the circle reaches from 3 to 7. The old radius of 0.5 would end at 5.5 and
    // miss this point.
    EXPECT_EQ(physics.OverlapPoint({6.5f, 0}), c) << "a new radius counts from the next step";
}

// A collider switched off keeps its place in the physics for when it comes back (pooled copies),
// but no query finds it; back on, it is found at once where it is then, as it is then.
TEST_F(PhysicsQueryTest, AColliderSwitchedOffIsFoundNowhereAndBackOnAsItIsThen) {
    auto* c = Add<CircleCollider2D>("Shot", {0, 0});
    Add<CircleCollider2D>("Other", {20, 0});
    world.Step();
    // The count with both colliders on, used as the baseline for the checks below.
    const std::size_t live = physics.colliderCount();
    std::vector<Collider2D*> found;

    c->gameObject().SetActive(false);
    // The first round checks right after switching off, the second after a step has run, so a step
    // must not bring the collider back.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(physics.colliderCount(), live - 1);
        EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
        EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 1, Physics2D::kAllLayers, found), 0);
        // The ray runs from -5 to 5 through Shot's place and ends well short of Other at 20.
        EXPECT_FALSE(physics.Raycast({-5, 0}, {1, 0}, 10));
        world.Step();
    }

    // Moved, grown and put on another layer while off: all of it counts when it is back.
    c->transform().SetPosition({5, 0, 0});
    c->SetRadius(2);
    c->gameObject().SetLayer(9);
    c->gameObject().SetActive(true);
    EXPECT_EQ(physics.colliderCount(), live);
    EXPECT_EQ(physics.OverlapPoint({6.5f, 0}, 1u << 9), c) << "before any step";
    // The old layer must no longer match, and on the next line the old place must be empty.
    EXPECT_EQ(physics.OverlapPoint({6.5f, 0}, 1u << 0), nullptr);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    const RaycastHit2D hit = physics.Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, c);
    // The grown circle begins at 5 - 2 = 3.
    EXPECT_NEAR(hit.distance, 3, 1e-4f);
    world.Step();
    EXPECT_EQ(physics.OverlapPoint({6.5f, 0}), c);

    // Destroyed while off: its place is given back and taken by the next collider.
    c->gameObject().SetActive(false);
    world->DestroyImmediate(&c->gameObject());
    // The count already dropped when the object was switched off, so destroying it must not lower
    // it a second time.
    EXPECT_EQ(physics.colliderCount(), live - 1);
    auto* next = Add<CircleCollider2D>("Next", {0, 0});
    // Back at the baseline with Other and Next; a place counted twice or lost would show here.
    EXPECT_EQ(physics.colliderCount(), live);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), next);
    world.Step();
    EXPECT_EQ(physics.OverlapPoint({0, 0}), next);
}

} // namespace
} // namespace engine::test
