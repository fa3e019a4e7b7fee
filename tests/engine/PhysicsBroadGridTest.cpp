// The broad phase grid against a brute-force pairing: every touching pair once, none twice, for
// small, mixed, huge and far-flung boxes; and the trigger stay hook bit of behaviour types.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/BroadGrid.h"

namespace engine::test {

namespace {

// Recipe for one random set of boxes. The spread limits the lower corner, and the size is added to
// it, so with spread 5 and maxSize 4 an upper corner can lie up to 9 from the origin.
struct Scene {
    const char* name;
    int count;
    float spread;  // boxes lie in [-spread, spread]²
    float minSize; // edge lengths between minSize and maxSize
    float maxSize;
    b2Vec2 origin; // shifts the whole scene
};

// The generator starts from the given seed, so a run with the same standard library repeats the
// same boxes and a failing id can be looked up again.
std::vector<b2AABB> MakeBoxes(const Scene& scene, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> at(-scene.spread, scene.spread);
    std::uniform_real_distribution<float> size(scene.minSize, scene.maxSize);
    std::vector<b2AABB> boxes;
    for (int i = 0; i < scene.count; ++i) {
        const b2Vec2 p{scene.origin.x + at(rng), scene.origin.y + at(rng)};
        b2AABB box;
        box.lowerBound = p;
        box.upperBound = p + b2Vec2(size(rng), size(rng));
        boxes.push_back(box);
    }
    return boxes;
}

using Pairs = std::vector<std::pair<int, int>>;

// Walks the boxes by rising index and pairs each hit with a constant 0, so the result is already
// sorted and can be compared directly with the sorted grid result. Boxes that merely share an edge
// count as overlapping in b2TestOverlap.
Pairs BruteForce(const std::vector<b2AABB>& boxes, const b2AABB& query) {
    Pairs out;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
        if (b2TestOverlap(query, boxes[static_cast<std::size_t>(i)]))
            out.push_back({0, i});
    return out;
}

} // namespace

TEST(PhysicsBroadGridTest, QueriesFindEveryTouchingBoxExactlyOnce) {
    const Scene scenes[] = {
        {"shots", 400, 5, 0.1f, 0.3f, {0, 0}},
        {"mixed sizes", 300, 5, 0.05f, 4, {0, 0}},
        {"a few huge among small", 200, 5, 0.1f, 0.2f, {0, 0}},
        {"far from the origin", 300, 5, 0.1f, 1, {1e6f, -1e6f}},
        {"all in one spot", 100, 0.01f, 0.1f, 0.1f, {0, 0}},
        {"single box", 1, 1, 1, 1, {0, 0}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        std::vector<b2AABB> boxes = MakeBoxes(scene, 7);
        // Comparing through string_view compares the text, where two char pointers would compare
        // addresses. The first five boxes then grow by 20 on both axes, about a hundred times the
        // size of the rest.
        if (std::string_view(scene.name) == "a few huge among small")
            for (int i = 0; i < 5; ++i)
                boxes[static_cast<std::size_t>(i)].upperBound += b2Vec2(20, 20);
        BroadGrid grid;
        grid.Clear();
        // Even ids get bit 1 and odd ids get bit 2, which lets the mask query below be checked
        // from the id alone.
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            grid.Add(i, boxes[static_cast<std::size_t>(i)], 1u << (i % 2));
        grid.Build();
        // Every box as a query, and one query box covering the whole scene.
        std::vector<b2AABB> queries = boxes;
        b2AABB all;
        // The widest scene reaches about 25 from its origin, so 50 covers all of them. Near 1e6 a
        // float moves in steps of 0.0625, so the margin survives there too.
        all.lowerBound = scene.origin - b2Vec2(50, 50);
        all.upperBound = scene.origin + b2Vec2(50, 50);
        queries.push_back(all);
        for (const b2AABB& q : queries) {
            Pairs found;
            // Sorting removes the visiting order from the comparison but keeps duplicates: a box
            // reported twice leaves an extra pair and fails the equality.
            grid.Query(q, ~0u, [&](int id) { found.push_back({0, id}); });
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, BruteForce(boxes, q));
            // The mask leaves out boxes whose bits miss it.
            int odd = 0;
            // Mask 2 matches the odd ids. The callback catches a wrong box, and the count
            // afterwards catches a missing or repeated one.
            grid.Query(q, 2u, [&](int id) {
                EXPECT_EQ(id % 2, 1);
                ++odd;
            });
            EXPECT_EQ(odd, std::count_if(found.begin(), found.end(),
                                         [](const auto& p) { return p.second % 2 == 1; }));
        }
    }
}

TEST(PhysicsBroadGridTest, ARebuildForgetsTheLastBuild) {
    BroadGrid grid;
    b2AABB box;
    box.lowerBound = {0, 0};
    box.upperBound = {1, 1};
    grid.Add(1, box, 1);
    grid.Build();
    // The query below uses the very box added before, so a leftover from the first build would
    // show up as a visit.
    grid.Clear();
    grid.Build();
    int visits = 0;
    grid.Query(box, ~0u, [&](int) { ++visits; });
    EXPECT_EQ(visits, 0);
}

namespace {
class StayListener : public Behaviour {
    ENGINE_OBJECT(StayListener)
public:
    void OnTriggerStay2D(Collider2D&) override {}
};
class EnterListener : public Behaviour {
    ENGINE_OBJECT(EnterListener)
public:
    void OnTriggerEnter2D(Collider2D&) override {}
};
// Inherits its parent's override without declaring its own.
class DerivedStayListener : public StayListener {
    ENGINE_OBJECT(DerivedStayListener)
};
} // namespace

TEST(PhysicsBroadGridTest, StayHookBitFollowsTheOverride) {
    EXPECT_NE(StayListener::EngineHookMask<StayListener>() & kHookTriggerStay, 0u);
    EXPECT_NE(DerivedStayListener::EngineHookMask<DerivedStayListener>() & kHookTriggerStay, 0u);
    // Overriding a different trigger hook must not set the stay bit, and neither must the base
    // class's own empty hook.
    EXPECT_EQ(EnterListener::EngineHookMask<EnterListener>() & kHookTriggerStay, 0u);
    EXPECT_EQ(Behaviour::EngineHookMask<Behaviour>() & kHookTriggerStay, 0u);
}

} // namespace engine::test
