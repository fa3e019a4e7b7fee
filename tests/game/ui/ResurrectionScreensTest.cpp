// The continue page offered at the fighter's death and the countdown after a resurrection.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"
#include "tests/game/ui/InLevelScreensFixture.h"

namespace Vexa::test {
namespace {

using ResurrectionScreens = InLevelScreensFixture;

// Each row opens the continue page, waits until it is showing and tries to buy. A purchase must
// change the use count, the gold and the windows together, and a refusal must leave them as they
// were.
TEST_F(ResurrectionScreens, GoldPaysForAResurrectionOnlyWhenItCoversThePriceAndOneIsLeft) {
    struct Case {
        const char* name;
        std::uint32_t gold;
        bool allowanceUsed;
        bool countdownOut;
        bool buttonOn;
        bool resurrected;
    };
    // The price is 200, so 200 is enough and leaves 0, while 199 is not. The button follows the
    // gold alone: in the last two rows it stays on, and the purchase has to be refused when it is
    // pressed.
    const Case cases[] = {
        {"enough gold", 500, false, false, true, true},
        {"just the price", 200, false, false, true, true},
        {"too little gold", 199, false, false, false, false},
        {"the allowance used", 500, true, false, true, false},
        {"the countdown run out", 500, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        gm().resurrectionGold = 200;
        gm().gameData->gold = c.gold;
        if (c.allowanceUsed)
            gm().UseResurrection();
        // With no countdown left open, one found after the purchase can only come from it.
        windows().CloseWindow("ResurrectionCountDown");
        gm().ShowContinuePage();
        auto* page = Window<ContinuePage>("ContinuePage");
        ASSERT_NE(page, nullptr);
        const auto* button = page->btnResurrectionUseGold->GetComponent<engine::ui::Button>();
        EXPECT_EQ(button->interactable, c.buttonOn);
        EXPECT_EQ(page->resurrectionGoldCost->text, "200");
        // Gets past the time in which the page is hidden, with its countdown still running.
        Seconds(2.5);
        if (c.countdownOut)
            page->StopCoundown();
        // Taken after the setup may have used up the allowance, so the difference counts the
        // page's own use alone.
        const int usedBefore = gm().resurrectionUsedCount();

        page->OnResurrectUseGold();
        tw.Frame();
        EXPECT_EQ(gm().resurrectionUsedCount() - usedBefore, c.resurrected ? 1 : 0);
        EXPECT_EQ(gm().gameData->gold, c.resurrected ? c.gold - 200 : c.gold);
        EXPECT_EQ(windows().FindWindow("ResurrectionCountDown") != nullptr, c.resurrected);
        if (c.resurrected) {
            EXPECT_EQ(windows().FindWindow("ContinuePage"), nullptr);
        }
        // Which of these are open depends on the row, so they are closed by name before the next
        // one.
        for (const char* name : {"ContinuePage", "ResurrectionCountDown", "PlayerDeadWindow"})
            windows().CloseWindow(name);
        tw.Frame();
    }
}

TEST_F(ResurrectionScreens, TheCountdownWaitsThenStopsTheGameTicksAndOpensTheEndScreen) {
    StartLevel();
    gm().ShowContinuePage();
    auto* page = Window<ContinuePage>("ContinuePage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->countDown->text, "3");

    // The page stays hidden while the game runs on, and stops the clock once it shows. From then
    // on its countdown must use unscaled time, or it would stand still with the game: 1.5 s is
    // hidden, 2.5 s shows "2", and by 5.5 s the end screen is open.
    Seconds(1.5);
    EXPECT_FALSE(page->isShown()) << "hidden for the wait";
    EXPECT_EQ(tw->time().timeScale, 1);
    Seconds(1);
    EXPECT_TRUE(page->isShown());
    EXPECT_EQ(tw->time().timeScale, 0);
    EXPECT_EQ(page->countDown->text, "2");

    Seconds(3);
    EXPECT_EQ(windows().FindWindow("ContinuePage"), nullptr);
    EXPECT_NE(windows().FindWindow("PlayerDeadWindow"), nullptr) << "a lost level's end";
    EXPECT_EQ(tw->time().timeScale, 1);
    EXPECT_EQ(platform.haptics.vibrations().size(), 3u) << "one tap for each whole second";
}

// The time scale is the share of the 3 seconds that has passed: 1 s gives 1/3 and 2 s give 2/3.
// The fighter is needed because the pause page does not open without one.
TEST_F(ResurrectionScreens, TheGameSpeedsUpLinearlyOverTheCountdownAndWaitsForThePausePage) {
    StartLevel();
    AddPlayerObject();
    gm().ShowResurrectionCountdown();
    auto* countdown = Window<ResurrectionCountUI>("ResurrectionCountDown");
    ASSERT_NE(countdown, nullptr);
    // A frame of zero length lets the countdown set the clock before time has moved it on.
    tw.Frame(0.0);
    EXPECT_EQ(tw->time().timeScale, 0) << "the countdown starts from standstill";

    Seconds(1);
    EXPECT_NEAR(tw->time().timeScale, 1.0 / 3.0, 1e-3);
    EXPECT_TRUE(tw.log().Contains("[res count]3 "));
    Seconds(0.5);
    EXPECT_EQ(countdown->coutndownText->text, "2");

    // Paused meanwhile: the clock stays stopped and the countdown resumes where it was.
    ASSERT_TRUE(PausePage::Open());
    // Longer than the whole countdown, so one that ran on behind the pause page would be over by
    // now.
    Seconds(5);
    EXPECT_EQ(tw->time().timeScale, 0);
    PausePage::Close();
    // 1 + 0.5 before the pause and 0.5 after it make 2 of 3 seconds; the 5 paused ones do not
    // count.
    Seconds(0.5);
    EXPECT_NEAR(tw->time().timeScale, 2.0 / 3.0, 1e-3);

    // Reaches 3.2 s, past the end, where the window closes and leaves the clock at full speed.
    Seconds(1.2);
    EXPECT_EQ(windows().FindWindow("ResurrectionCountDown"), nullptr);
    EXPECT_EQ(tw->time().timeScale, 1);
}

} // namespace
} // namespace Vexa::test
