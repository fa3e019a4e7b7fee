// The resurrection allowance of a level and what using one does.

#include <gtest/gtest.h>

#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

using GameFlowResurrection = GameFlowFixture;

// Counts the roots of the active scene named "Player Root". One whose destruction is pending is
// skipped, because it can still be listed there and would pass for a living fighter.
int FighterCount(engine::World& world) {
    int count = 0;
    for (engine::GameObject* root : world.activeScene()->GetRootGameObjects())
        if (root->name() == "Player Root" && !root->isPendingDestroy())
            ++count;
    return count;
}

TEST_F(GameFlowResurrection, OneResurrectionPerLevelByDefault) {
    StartLevel();
    ASSERT_EQ(FighterCount(tw.world()), 1);
    EXPECT_TRUE(gm().CanUseResurresion());

    // The page is opened without killing the first fighter, so the count goes from 1 to 2 once the
    // new one is spawned.
    gm().ShowContinuePage();
    ASSERT_NE(windows().FindWindow("ContinuePage"), nullptr);
    gm().UseResurrection();
    EXPECT_EQ(gm().resurrectionUsedCount(), 1);
    EXPECT_FALSE(gm().CanUseResurresion());
    EXPECT_EQ(FighterCount(tw.world()), 2) << "a new fighter is spawned";
    EXPECT_EQ(windows().FindWindow("ContinuePage"), nullptr);
    EXPECT_NE(windows().FindWindow("ResurrectionCountDown"), nullptr);

    // Beyond the allowance nothing happens.
    gm().UseResurrection();
    EXPECT_EQ(gm().resurrectionUsedCount(), 1);
    EXPECT_EQ(FighterCount(tw.world()), 2);

    StartLevel();
    EXPECT_EQ(gm().resurrectionUsedCount(), 0) << "a new level resets the allowance";
    EXPECT_TRUE(gm().CanUseResurresion());
}

TEST_F(GameFlowResurrection, TheAllowanceIsData) {
    // Written to the template before StartLevel(), so that the level begins with an allowance of
    // 2: after one use CanUseResurresion() still holds, after the second it does not.
    managerTemplate->GetComponent<GameManager>()->maxResurrectionCount = 2;
    StartLevel();
    gm().UseResurrection();
    EXPECT_TRUE(gm().CanUseResurresion());
    gm().UseResurrection();
    EXPECT_FALSE(gm().CanUseResurresion());
    EXPECT_EQ(gm().resurrectionUsedCount(), 2);
}

} // namespace
} // namespace Vexa::test
