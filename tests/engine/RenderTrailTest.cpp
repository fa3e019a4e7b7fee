// Trails on a driven clock: which points are recorded, when they expire, and what is drawn.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// The trail time of 0.45 s falls between four and five frames of 0.1 s, so rounding in the clock
// cannot decide whether a point has expired.
constexpr double kDt = 0.1;

// Draws `tw` to a recording backend through a camera at the origin; the recorder.
NullRenderBackend& RecordThroughACamera(TestWorld& tw) {
    auto backend = std::make_unique<NullRenderBackend>();
    NullRenderBackend& null = *backend;
    // The trail tests count the strip's vertices, which the backend builds only when asked.
    null.SetRecordingGeometry(true);
    tw->AddSystem(std::make_unique<RenderSystem>(tw.world(), std::move(backend)));
    GameObject* eye = tw->CreateGameObject("Eye");
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<Camera>();
    return null;
}

class RenderTrail : public ::testing::Test {
protected:
    RenderTrail() {
        GameObject* object = tw->CreateGameObject("Comet");
        trail = object->AddComponent<TrailRenderer>();
        trail->time = 0.45f;
        trail->minVertexDistance = 0.1f;
    }
    // One frame after moving the object `dx` to the right.
    void MoveAndFrame(float dx) {
        // Moving before the frame lets that same frame see the new position, so a point recorded
        // in it has age 0 when the frame returns.
        trail->transform().Translate({dx, 0, 0});
        tw.Frame(kDt);
    }

    TestWorld tw;
    // Points into an object owned by the world, so it dangles once that object is destroyed, as
    // happens in the autodestruct test.
    TrailRenderer* trail = nullptr;
};

TEST_F(RenderTrail, PointsOlderThanTheTrailTimeExpire) {
    for (int i = 0; i < 10; ++i)
        MoveAndFrame(0.5f);
    // Recorded at 0.1 … 1.0 s; those 0.5 s old or more are gone.
    ASSERT_EQ(trail->positionCount(), 5);
    for (int i = 0; i < 5; ++i) {
        // Index 0 is the oldest point. The survivors come from frames 6 to 10, so x runs from 3.0
        // to 5.0.
        EXPECT_FLOAT_EQ(trail->GetPosition(i).x, 0.5f * static_cast<float>(6 + i));
        EXPECT_LT(trail->GetAge(i), 0.45f);
    }
    EXPECT_NEAR(trail->GetAge(0), 0.4f, 1e-4f);
    EXPECT_NEAR(trail->GetAge(4), 0.0f, 1e-4f);

    // Standing still adds nothing; the old points keep expiring.
    for (int i = 0; i < 3; ++i)
        MoveAndFrame(0.0f);
    // The clock is now at 1.3 s, so only the points from 0.9 s and 1.0 s, aged 0.4 s and 0.3 s,
    // are younger than 0.45 s.
    EXPECT_EQ(trail->positionCount(), 2);
}

TEST_F(RenderTrail, APointIsRecordedOnlyAfterMovingTheMinimumDistance) {
    // With such a long life nothing expires during the test, so the count depends on distance
    // alone.
    trail->time = 100;
    for (int i = 0; i < 8; ++i)
        MoveAndFrame(0.06f);
    // 0.06, then 0.18, 0.30, 0.42 (each at least 0.1 past the last point).
    EXPECT_EQ(trail->positionCount(), 4);
}

TEST_F(RenderTrail, ClearAndEmittingControlTheStreak) {
    for (int i = 0; i < 3; ++i)
        MoveAndFrame(1.0f);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // The moves that follow are far beyond the minimum distance, so only this flag keeps points
    // from being recorded.
    trail->emitting = false;
    for (int i = 0; i < 3; ++i)
        MoveAndFrame(1.0f);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    MoveAndFrame(1.0f);
    // The places passed while emission was off are not filled in afterwards; only the current
    // position is added.
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(RenderTrail, AutodestructRemovesTheObjectOnceTheTrailHasFaded) {
    trail->autodestruct = true;
    Ref<GameObject> object = &trail->gameObject();
    for (int i = 0; i < 3; ++i)
        MoveAndFrame(1.0f);
    trail->emitting = false;
    MoveAndFrame(1.0f);
    ASSERT_TRUE(object);
    int frames = 0;
    // The reference is tested before each move because the trail pointer is dead once the object
    // goes. The cap of 10 ends the loop if the object never does.
    while (object && frames < 10) {
        MoveAndFrame(1.0f);
        ++frames;
    }
    EXPECT_FALSE(object);
    // The last point, recorded at 0.3 s, is 0.45 s old by the frame at 0.8 s, the fourth.
    EXPECT_EQ(frames, 4);
}

TEST_F(RenderTrail, TheStripRunsFromTheTailToTheObject) {
    NullRenderBackend* null = &RecordThroughACamera(tw);
    trail->transform().SetPosition({-2, 0, 0});

    MoveAndFrame(0.0f);
    EXPECT_TRUE(null->RecordsOf("Comet").empty()) << "one point is no streak";
    for (int i = 0; i < 3; ++i)
        MoveAndFrame(0.5f);
    const auto records = null->RecordsOf("Comet");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->kind, DrawKind::Solid);
    // Two vertices across each of the four points (the newest sits on the object).
    EXPECT_EQ(records[0]->vertexCount, 8u);
}

TEST(RenderLine, PointsAreInWorldOrObjectSpace) {
    TestWorld tw;
    NullRenderBackend* null = &RecordThroughACamera(tw);

    GameObject* object = tw->CreateGameObject("Line");
    auto* line = object->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 0, 0});
    line->SetPosition(2, {1, 1, 0});
    EXPECT_EQ(line->GetPosition(2), glm::vec3(1, 1, 0));
    object->transform().SetPosition({20, 0, 0});

    tw.Frame();
    EXPECT_EQ(null->RecordsOf("Line").size(), 1u) << "world-space points ignore the object";
    line->useWorldSpace = false;
    tw.Frame();
    EXPECT_TRUE(null->RecordsOf("Line").empty()) << "object-space points moved off screen";
    line->SetPositionCount(1);
    object->transform().SetPosition({0, 0, 0});
    tw.Frame();
    EXPECT_TRUE(null->RecordsOf("Line").empty());
}

} // namespace

} // namespace engine::test
