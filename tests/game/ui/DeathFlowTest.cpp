// The fighter's death in a running level, end to end through the game's own windows: the
// continue page, then either the lost level's end screen or a paid resurrection and its
// countdown back to full speed.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/combat/FighterBase.h"
#include "game/core/GameManager.h"
#include "game/core/RunSummary.h"
#include "game/level/LevelInfo.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/ContinuePage.h"
#include "game/ui/WindowManager.h"
#include "tests/support/LevelStart.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {
namespace {

// Searches from the player's tag on every call, because a resurrection brings a new fighter and an
// earlier pointer must not be used after it. Returns null when there is no player or it has no
// fighter.
FighterBase* Fighter(const engine::World& world) {
    engine::GameObject* player = world.FindWithTag("Player");
    return player ? player->GetComponentInChildren<FighterBase>() : nullptr;
}

TEST(DeathFlow, AKilledFighterGetsTheContinuePageThenTheEndOrAResurrection) {
    struct Case {
        const char* name;
        bool pay;
    };
    // Each case boots a world and a save folder of its own, so gold and resurrections from one
    // cannot reach the other.
    for (const Case& c : {Case{"the countdown runs out", false}, Case{"gold pays", true}}) {
        SCOPED_TRACE(c.name);
        // Declared before the world, so it is destroyed after it.
        SaveFolderScope saveFolder;
        engine::test::TestWorld tw;
        saveFolder.Use(tw.persistentFolder());
        ASSERT_TRUE(BootAndStartLevel(tw.world(), "level1"));
        tw.Frames(20, 0.1);
        GameManager& gm = *GameManager::Instance;
        WindowManager& windows = *gm.windowManager;
        // Enough to pay for a resurrection; the exact price is read from the manager further down.
        gm.gameData->gold = 1000;
        FighterBase* fighter = Fighter(tw.world());
        ASSERT_NE(fighter, nullptr);

        fighter->Dead(DeadCause::killed);
        tw.Frame(0.1);
        engine::GameObject* page = windows.FindWindow("ContinuePage");
        ASSERT_NE(page, nullptr) << "a resurrection is left";
        // 2.5 seconds in steps of a tenth. The frames go on while the time scale is zero, which
        // lets the page count down in a stopped game.
        tw.Frames(25, 0.1);
        EXPECT_EQ(tw->time().timeScale, 0) << "the page stops the game";
        // Taken while the level stands still, as the mark that the resumed level has to pass.
        const float heldAt = LevelInfo::Find()->progress;

        if (!c.pay) {
            // Ten seconds without a choice let the countdown run out; the run must then end
            // without using a resurrection.
            tw.Frames(100, 0.1);
            EXPECT_EQ(windows.FindWindow("ContinuePage"), nullptr);
            EXPECT_NE(windows.FindWindow("PlayerDeadWindow"), nullptr);
            EXPECT_EQ(gm.resurrectionUsedCount(), 0);
            continue;
        }
        page->GetComponent<ContinuePage>()->OnResurrectUseGold();
        tw.Frame(0.1);
        EXPECT_EQ(gm.gameData->gold, 1000u - gm.resurrectionGold);
        EXPECT_EQ(windows.FindWindow("ContinuePage"), nullptr);
        EXPECT_NE(windows.FindWindow("ResurrectionCountDown"), nullptr);
        EXPECT_NE(Fighter(tw.world()), nullptr) << "a new fighter";
        // 3.5 seconds take the resurrection countdown to its end, after which the time scale must
        // be back at 1.
        tw.Frames(35, 0.1);
        EXPECT_EQ(windows.FindWindow("ResurrectionCountDown"), nullptr);
        EXPECT_EQ(tw->time().timeScale, 1);
        tw.Frames(30, 0.1);
        // Progress is compared as well as the time scale, since only progress shows that the level
        // itself moves on with the new fighter.
        EXPECT_GT(LevelInfo::Find()->progress, heldAt + 1) << "the level goes on";
        EXPECT_EQ(windows.FindWindow("PlayerDeadWindow"), nullptr);
        EXPECT_EQ(RunSummary::Collect().resurrections, 1);
    }
}

} // namespace
} // namespace Vexa::test
