// The game manager's score reports and the game-service window's cloud-save button.

#include <gtest/gtest.h>

#include "engine/platform/fake/FakePlatform.h"
#include "game/social/GameServiceUI.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

// Checks how scores and cloud saves depend on the player being signed in, using a fake platform
// whose state the tests set and whose score reports they count. One test sends scores through the
// game manager, the other calls the window's save action directly. Both install the fake before
// they first call gm().
class GameServiceReport : public GameFlowFixture {};

TEST_F(GameServiceReport, AScoreGoesToTheLevelsLeaderboardOnlyWhileSignedInAndWithAnId) {
    struct Case {
        bool signedIn;
        const char* leaderboard;
        bool reported;
    };
    const Case cases[] = {
        {true, "lb_level1", true}, {false, "lb_level1", false}, {true, "", false}};
    engine::FakePlatform platform = engine::InstallFakePlatform(tw.world());
    gm().currentLevelDesc = &level;
    std::size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaderboard);
        platform.gameService.SetSignedIn(c.signedIn);
        level.GPLeaderboardID = c.leaderboard;
        gm().SocialUploadScore(4200);
        const auto& reports = platform.gameService.scoreReports();
        // Reports pile up over the cases, so each one counts only what was added since `before`:
        // 1, then 0, then 0.
        ASSERT_EQ(reports.size() - before, c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(reports.back().leaderboardId, "lb_level1");
            EXPECT_EQ(reports.back().score, 4200);
        }
        before = reports.size();
    }
}

TEST_F(GameServiceReport, TheCloudSaveButtonSignedOutLeavesTheLoadingPanelHidden) {
    engine::FakePlatform platform = engine::InstallFakePlatform(tw.world());
    platform.gameService.SetSignedIn(false);
    gm();
    engine::GameObject* window = tw->CreateGameObject("PlatformGameService");
    engine::GameObject* panel = tw->CreateGameObject("LoadingPanel");
    // Starts hidden, so a save that showed the panel and then gave up without hiding it would be
    // caught.
    panel->SetActive(false);
    auto* ui = window->AddComponent<GameServiceUI>();
    ui->loadingModelWindow = panel;
    tw.Frame();
    ui->SaveToCloud();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error,
                                  "SaveToCloud Social.Active.localUser.authenticated == false!"));
}

} // namespace
} // namespace Vexa::test
