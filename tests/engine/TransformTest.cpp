/*
 * Checks how a child's world pose follows from its parent's, and how the hierarchy is edited and
 * searched. Most tests start from one parent and child whose numbers are easy to work by hand: a
 * local point is doubled, turned 90° and then moved by (2, 1). The tests change one of the two
 * transforms and compare the other's pose or its hasChanged flag with the worked result. Vectors
 * are compared with a small tolerance, since rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Each component may differ by less than 1e-4. The label tells apart the several checks and table
// rows that share this helper.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << what << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class TransformTest : public ::testing::Test {
protected:
    // Parent at (2, 1) turned 90° and scaled 2; child at local (1, 0).
    void SetUp() override {
        parent = &tw->CreateGameObject("Parent")->transform();
        child = &tw->CreateGameObject("Child")->transform();
        parent->SetPosition({2, 1, 0});
        parent->SetEulerZ(90);
        parent->SetLocalScale({2, 2, 1});
        // With false the child keeps its local values, so it takes on the parent's turn and scale
        // instead of being adjusted to stay where it was.
        child->SetParent(parent, false);
        child->SetLocalPosition({1, 0, 0});
    }
    TestWorld tw;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

} // namespace

TEST_F(TransformTest, WorldPoseComposesParentRotationScaleAndPosition) {
    // Local (1, 0) doubles to (2, 0), turns to (0, 2) and moves by (2, 1) to (2, 3).
    ExpectNear(child->position(), {2, 3, 0}, "position");
    EXPECT_NEAR(child->eulerZ(), 90, 1e-3);
    ExpectNear(child->up(), {-1, 0, 0}, "up");
    ExpectNear(child->lossyScale(), {2, 2, 1}, "scale");
}

TEST_F(TransformTest, PointsDirectionsAndVectors) {
    struct Case {
        const char* what;
        glm::vec3 (Transform::*op)(const glm::vec3&) const;
        glm::vec3 in, out;
    };
    // One input, (1, 0), separates the three kinds: a point is scaled, turned and moved to (2, 3),
    // a direction is only turned to (0, 1), and a vector is scaled and turned to (0, 2). The
    // inverse rows lead back to (1, 0).
    const Case cases[] = {
        {"TransformPoint", &Transform::TransformPoint, {1, 0, 0}, {2, 3, 0}},
        {"InverseTransformPoint", &Transform::InverseTransformPoint, {2, 3, 0}, {1, 0, 0}},
        {"TransformDirection ignores scale", &Transform::TransformDirection, {1, 0, 0}, {0, 1, 0}},
        {"TransformVector scales", &Transform::TransformVector, {1, 0, 0}, {0, 2, 0}},
        {"InverseTransformDirection", &Transform::InverseTransformDirection, {0, 1, 0}, {1, 0, 0}},
        {"InverseTransformVector", &Transform::InverseTransformVector, {0, 2, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectNear((parent->*c.op)(c.in), c.out, c.what);
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    const glm::vec3 world = child->position();
    // Keeping the world pose without a parent means the local values must become the world ones,
    // scale 2 included. Attaching again with true divides the parent back out.
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), world, "kept world position");
    EXPECT_NEAR(child->eulerZ(), 90, 1e-3);
    ExpectNear(child->localScale(), {2, 2, 1}, "world scale baked into local");
    child->SetParent(parent, true);
    ExpectNear(child->localPosition(), {1, 0, 0}, "back to the same local pose");
    child->SetParent(nullptr, false);
    ExpectNear(child->position(), {1, 0, 0}, "local pose kept, so the world pose changed");
}

TEST_F(TransformTest, MovingTheParentMovesTheChildAndMarksItChanged) {
    // Cleared first, because placing the child in SetUp may already have marked it.
    child->hasChanged = false;
    // The move is along world axes; along the parent's own turned axes, (0, 5) would point to the
    // left.
    parent->Translate({0, 5, 0}, Space::World);
    ExpectNear(child->position(), {2, 8, 0}, "after parent moved");
    EXPECT_TRUE(child->hasChanged);
}

// Placing at the pose it has moves nothing, so nothing below is marked; any other pose is a move.
TEST_F(TransformTest, PlacingAtTheSamePoseMarksNothingAndAnyOtherPoseMarksTheSubtree) {
    struct Case {
        const char* name;
        glm::vec3 position;
        float degrees;
        bool changed;
    };
    const Case cases[] = {
        {"same pose", {2, 1, 0}, 90, false},
        {"moved", {2, 1.5f, 0}, 90, true},
        {"turned", {2, 1, 0}, 91, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the base pose, since the previous case may have moved the parent. The flags are
        // cleared after this, so they report only the call under test.
        parent->SetPositionAndRotation({2, 1, 0}, Transform::EulerZ(90));
        parent->hasChanged = child->hasChanged = false;
        parent->SetPositionAndRotation(c.position, Transform::EulerZ(c.degrees));
        EXPECT_EQ(parent->hasChanged, c.changed);
        EXPECT_EQ(child->hasChanged, c.changed);
        // The child's offset is its local (1, 0) times the scale of 2, turned with the parent. For
        // the moved case that is (2, 1.5) + (0, 2) = (2, 3.5).
        ExpectNear(child->position(),
                   c.position + Transform::EulerZ(c.degrees) * glm::vec3(2, 0, 0),
                   "the child follows");
    }
}

TEST_F(TransformTest, QuaternionsAndZRotation) {
    // Angles past 180 must come back as they went in, 270 and not -90.
    for (float deg : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 359.0f}) {
        EXPECT_NEAR(Transform::ZDegrees(Transform::EulerZ(deg)), deg, 1e-3) << deg;
    }
    Transform& t = tw->CreateGameObject("T")->transform();
    t.SetUp({1, 0, 0});
    EXPECT_NEAR(t.eulerZ(), 270, 1e-3) << "up pointing right is a quarter turn clockwise";
    // 270 + 180 = 450, which wraps round to 90.
    t.RotateZ(180);
    EXPECT_NEAR(t.eulerZ(), 90, 1e-3);
}

TEST_F(TransformTest, HierarchyQueriesAndSiblingOrder) {
    Transform* second = &tw->CreateGameObject("Second")->transform();
    second->SetParent(parent);
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->Find("Second"), second);
    // The ".." step climbs to the parent, so a sibling can be found by path.
    EXPECT_EQ(child->Find("../Second"), second);
    EXPECT_EQ(parent->Find("Missing"), nullptr);
    // Moving Second to the front pushes the child from index 0 to 1.
    second->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), second);
    EXPECT_EQ(child->GetSiblingIndex(), 1);
    EXPECT_TRUE(child->IsChildOf(*parent));
    // The child is already below the parent, so the call leaves the parent a root.
    parent->SetParent(child); // a cycle is refused
    EXPECT_EQ(parent->parent(), nullptr);
}

} // namespace engine::test
