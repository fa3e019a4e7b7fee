// The layer collision matrix: the project's layers.json and how its "collisions" block reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Turns the ignore flag into "these two meet" and checks on the way that both argument orders
// agree. It uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value; an unknown name is reported as a failure with the name in the message.
bool Collide(const ProjectSettings& s, std::string_view a, std::string_view b) {
    const int la = s.NameToLayer(a);
    const int lb = s.NameToLayer(b);
    EXPECT_GE(la, 0) << a;
    EXPECT_GE(lb, 0) << b;
    EXPECT_EQ(s.GetIgnoreLayerCollision(la, lb), s.GetIgnoreLayerCollision(lb, la)) << "symmetric";
    return !s.GetIgnoreLayerCollision(la, lb);
}

TEST(PhysicsLayersTest, ProjectMatrixKeepsTheFighterApartFromEnemiesOnVoidPlayer) {
    TestWorld world;
    DataStore store(world.world(), TestWorld::DataRoot());
    store.LoadProject();
    // The store was built on this world, so LoadProject has already filled the settings read here.
    const ProjectSettings& s = world->settings();
    EXPECT_EQ(s.NameToLayer("Enemy"), 9);
    const struct {
        const char* a;
        const char* b;
        bool collide;
    } pairs[] = {
        {"Player", "Enemy", true},
        {"Player", "EnemyProjectile", true},
        {"Player", "PickUp", true},
        {"VoidPlayer", "Enemy", false},
        {"VoidPlayer", "EnemyProjectile", false},
        {"VoidPlayer", "PickUp", true},
        {"PlayerProjectile", "Enemy", true},
        {"PlayerProjectile", "PlayerProjectile", false},
        {"PlayerProjectile", "EnemyProjectile", false},
        {"Enemy", "Enemy", false},
        {"UI", "Default", false},
        {"Default", "Water", true},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(Collide(s, p.a, p.b), p.collide) << p.a << " / " << p.b;
}

class PhysicsLayersFileTest : public ::testing::Test {
protected:
    // The argument is spliced in behind the layers block, inside the outer object, so it must be
    // empty or start with a comma. Opening the streams truncates old files, which lets one test
    // call this repeatedly, and the temporaries close at the end of their statements, so the text
    // is on disk before a store loads it.
    void Write(const std::string& collisions) {
        const auto project = root() / "project";
        std::filesystem::create_directories(project);
        std::ofstream(project / "layers.json")
            << R"({"layers": {"0": "Default", "3": "A", "4": "B", "5": "C"})" << collisions << "}";
        std::ofstream(project / "tags.json") << R"({"tags": []})";
        std::ofstream(project / "scenes.json") << R"({"scenes": {}})";
    }
    std::filesystem::path root() { return world.persistentFolder() / "data"; }

    TestWorld world;
};

TEST_F(PhysicsLayersFileTest, LayersWithAnEntryMeetWhatEitherSideListsTheRestMeetEachOther) {
    Write(R"(, "collisions": {"A": ["B"], "C": []})");
    DataStore store(world.world(), root());
    store.LoadProject();
    const ProjectSettings& s = world->settings();
    EXPECT_TRUE(Collide(s, "A", "B"));
    // B has no entry, yet it meets A because A lists B: one side's mention is enough.
    EXPECT_TRUE(Collide(s, "B", "A"));
    EXPECT_FALSE(Collide(s, "A", "A"));
    EXPECT_FALSE(Collide(s, "A", "Default")) << "A lists only B";
    EXPECT_TRUE(Collide(s, "B", "Default")) << "B has no entry of its own";
    // An empty list is still an entry, so C does not even meet itself, unlike Default on the next
    // line, which has none.
    EXPECT_FALSE(Collide(s, "C", "C"));
    EXPECT_TRUE(Collide(s, "Default", "Default"));
    // Neither 0 nor 20 has an entry, so they meet. Layer 3 is A, whose list leaves 20 out.
    EXPECT_FALSE(s.GetIgnoreLayerCollision(0, 20)) << "unnamed layers have no entry";
    EXPECT_TRUE(s.GetIgnoreLayerCollision(3, 20));
}

TEST_F(PhysicsLayersFileTest, WithoutCollisionsEveryLayerMeetsEveryLayer) {
    // Sets a pair to ignored before loading, so the full masks below show that the load resets the
    // matrix rather than leaving it alone.
    world->settings().IgnoreLayerCollision(3, 4);
    Write("");
    DataStore store(world.world(), root());
    store.LoadProject();
    for (int a = 0; a < ProjectSettings::kLayerCount; ++a)
        EXPECT_EQ(world->settings().GetLayerCollisionMask(a), ~0u) << a;
}

TEST_F(PhysicsLayersFileTest, BadMatrixNamesTheFileAndThePath) {
    const struct {
        const char* collisions;
        const char* error;
    } cases[] = {
        {R"(, "collisions": {"D": ["A"]})",
         "project/layers.json: /collisions/D: unknown layer 'D'"},
        {R"(, "collisions": {"A": ["B", "Q"]})",
         "project/layers.json: /collisions/A/1: unknown layer 'Q'"},
        {R"(, "collisions": {"A": "B"})", "project/layers.json: /collisions/A: expected"},
        {R"(, "collision": {})", "project/layers.json"},
    };
    // All cases share one world, but the file is rewritten and a new store built for each. In the
    // second case the path ends in 1 because the unknown name is the second element, counted from
    // 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collisions);
        Write(c.collisions);
        DataStore store(world.world(), root());
        try {
            store.LoadProject();
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            // A substring search, so a case may give just the start of the message, or only the
            // file name as the last one does.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace engine::test
