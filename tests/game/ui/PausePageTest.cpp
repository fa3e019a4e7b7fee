// The pause page: the level's figures, the stopped clock, and who opens and closes it.

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/control/ControllerDesktop.h"
#include "game/level/LevelStatistics.h"
#include "game/ui/InLevelUI.h"
#include "tests/game/ui/InLevelScreensFixture.h"

namespace Vexa::test {
namespace {

using PausePageTest = InLevelScreensFixture;

// Measure takes the statistics as an argument, so the figures can be checked on a local object
// without a world or an open page.
TEST(PausePageFigures, TheTasksShowAsTextAndFraction) {
    struct Case {
        int killed, enemies, saved, wingmen, cores, coreTotal;
        const char* enemyText;
        float enemyFraction;
        const char* wingmanText;
        float wingmanFraction;
        const char* coreText;
        float coreFraction;
    };
    // The enemy text is a percentage rounded to the nearest whole: 1 of 3 gives 33% and 2 of 3
    // gives 67%, where cutting off would give 66%. The fraction keeps the unrounded value. A total
    // of zero must give the fraction 0 instead of a division by zero.
    const Case cases[] = {
        {0, 0, 0, 0, 3, 4, "0%", 0, "0/0", 0, "3/4", 0.75f},
        {1, 3, 2, 5, 0, 0, "33%", 1.0f / 3, "2/5", 0.4f, "0/0", 0},
        {2, 3, 5, 5, 1, 1, "67%", 2.0f / 3, "5/5", 1, "1/1", 1},
        {8, 8, 0, 2, 0, 2, "100%", 1, "0/2", 0, "0/2", 0},
    };
    for (const Case& c : cases) {
        LevelStatistics s;
        s.enemyKilled = c.killed;
        s.totalEnemyCount = c.enemies;
        s.wingmanSaved = c.saved;
        s.totalWingmanCount = c.wingmen;
        s.bossCoreKilled = c.cores;
        s.totalBossCore = c.coreTotal;
        s.baseScore = 1234;
        const PausePage::Figures f = PausePage::Measure(s);
        SCOPED_TRACE(c.enemyText);
        EXPECT_EQ(f.score, "1234");
        EXPECT_EQ(f.enemies, c.enemyText);
        EXPECT_FLOAT_EQ(f.enemyFraction, c.enemyFraction);
        EXPECT_EQ(f.wingmen, c.wingmanText);
        EXPECT_FLOAT_EQ(f.wingmanFraction, c.wingmanFraction);
        EXPECT_EQ(f.bossCores, c.coreText);
        EXPECT_FLOAT_EQ(f.bossCoreFraction, c.coreFraction);
    }
}

TEST_F(PausePageTest, StopsTheGameWhileOpenAndShowsTheLevelLive) {
    StartLevel();
    EXPECT_FALSE(PausePage::Open()) << "no fighter in play";
    AddPlayerObject();
    // The page takes its figures from this shared instance. 3 of 4 cores must come out as "3/4" in
    // the text and as 0.75 in the bar's material, while the wingmen, with a total of zero, show
    // "0/0" and an empty bar.
    LevelStatistics::Instance().totalBossCore = 4;
    LevelStatistics::Instance().bossCoreKilled = 3;
    ASSERT_TRUE(PausePage::Open());
    tw.Frame();
    auto* page = Window<PausePage>("PausePage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tw->time().timeScale, 0);
    EXPECT_EQ(page->txtBossCore->text, "3/4");
    EXPECT_FLOAT_EQ(page->imgAllBossCoreProgress->material().GetFloat("percentage"), 0.75f);
    EXPECT_EQ(page->txtWingmanSaved->text, "0/0");
    EXPECT_FLOAT_EQ(page->imgAllWingmanProgress->material().GetFloat("percentage"), 0);
    EXPECT_TRUE(page->imgUntouched->gameObject().activeSelf());
    EXPECT_FALSE(page->imgTouched->gameObject().activeSelf());

    // Changed while the clock stands still, so the swap of the two marks after one frame shows
    // that the page rereads the statistics while open and does not depend on scaled time.
    LevelStatistics::Instance().playerHurted = true;
    tw.Frame();
    EXPECT_FALSE(page->imgUntouched->gameObject().activeSelf());
    EXPECT_TRUE(page->imgTouched->gameObject().activeSelf());

    page->Resume();
    tw.Frame();
    EXPECT_FALSE(PausePage::IsOpen());
    EXPECT_EQ(tw->time().timeScale, 1);
}

TEST_F(PausePageTest, TheBackKeyAndTheBackgroundOpenItOnlyInANormalLevel) {
    struct Case {
        const char* name;
        bool intro;
        bool expectOpen;
    };
    // Stands in as the special ending that makes a level count as an intro level. The test owns it
    // and the level holds a plain pointer to it, which is why the pointer is cleared again before
    // the test returns.
    const std::unique_ptr<engine::GameObject> specialEnding = tw->CreateDetached("IntroEnding");
    const Case cases[] = {{"normal level", false, true}, {"intro level", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.specialGameOverUI = c.intro ? specialEnding.get() : nullptr;
        StartLevel();
        engine::GameObject* player = AddPlayerObject();
        engine::GameObject* overlay = tw->CreateGameObject("InLevelUI");
        auto* inLevel = overlay->AddComponent<InLevelUI>();
        tw.Frame();
        EXPECT_EQ(inLevel->notIntro(), !c.intro);
        tw->SendApplicationPause(true);
        EXPECT_EQ(PausePage::IsOpen(), c.expectOpen);
        // Runs in both cases, also where the intro level left no page open, so that the back key
        // below starts from a closed page.
        PausePage::Close();
        inLevel->OnBackClicked();
        EXPECT_TRUE(PausePage::IsOpen()) << "the back key pauses any level with a fighter";
        PausePage::Close();
        // The overlay and the fighter go before the next row, so that its pause event reaches just
        // one overlay and its level starts without the old fighter.
        tw->Destroy(overlay);
        tw->Destroy(player);
        tw.Frame();
    }
    level.specialGameOverUI = nullptr;
}

TEST_F(PausePageTest, ThePauseButtonOfTheControllerOpensAndClosesIt) {
    engine::InputSystem& input = engine::CreateInputSystem(tw.world(), /*headless=*/true);
    engine::ScriptedInput& script = *input.scripted();
    StartLevel(); // spawns the fighter with its desktop controller
    AddPlayerObject();
    // A second fighter's controller: the press still toggles the page once.
    AddPlayerObject()->AddComponent<ControllerDesktop>();
    tw.Frame();
    struct Beat {
        const char* name;
        engine::Key key;
        bool open;
    };
    const Beat beats[] = {{"P opens", engine::Key::P, true},
                          {"P again closes", engine::Key::P, false},
                          {"Escape, the back key, opens it too", engine::Key::Escape, true},
                          {"and a second back closes it", engine::Key::Escape, false}};
    for (const Beat& beat : beats) {
        SCOPED_TRACE(beat.name);
        // The press and the release each get a frame of their own, so that the next beat is a new
        // press even when it uses the same key. The page must then still be in the state the press
        // gave it.
        script.PressKey(beat.key);
        tw.Frame();
        script.ReleaseKey(beat.key);
        tw.Frame();
        EXPECT_EQ(PausePage::IsOpen(), beat.open);
        EXPECT_EQ(tw->time().timeScale, beat.open ? 0 : 1);
    }
    script.GamepadButtonEvent(engine::GamepadButton::Start, true);
    tw.Frame();
    EXPECT_TRUE(PausePage::IsOpen()) << "the pad's Start";
}

TEST_F(PausePageTest, ARestartLeavesTheClockToTheRestart) {
    StartLevel();
    AddPlayerObject();
    ASSERT_TRUE(PausePage::Open());
    tw.Frame();
    // Unlike Resume, which sets the clock back to 1, this closes the page and leaves the time
    // scale at 0. The log line shows that the restart was really asked for, although no template
    // is there to carry it out.
    Window<PausePage>("PausePage")->RestartLevel();
    tw.Frame();
    EXPECT_FALSE(PausePage::IsOpen());
    EXPECT_TRUE(tw.log().Contains("no level restarter template"));
    EXPECT_EQ(tw->time().timeScale, 0) << "the page does not restart the clock itself";
}

} // namespace
} // namespace Vexa::test
