// The local game service: a profile, leaderboards and achievements that outlive the program.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/platform/GameServiceModel.h"
#include "engine/platform/HeadlessPresenters.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

namespace fs = std::filesystem;

// Each test ends a run by destroying the service and begins the next with Start(). What survives
// between them can only come from the folder, which belongs to the fixture. The services are
// locals of the tests, so they are gone before dispatcher_ and tw_ are destroyed.
class PlatformGameService : public ::testing::Test {
protected:
    // A fresh service over the same folder: what the next run of the program sees.
    std::unique_ptr<LocalGameService> Start(bool signIn = true) {
        LocalGameServiceOptions options;
        options.folder = folder();
        options.userName = "Ada";
        // The fixed time lets tests compare stored dates exactly.
        options.utcNowMs = [] { return 1'709'669'232'500; };
        // Each entry is an id, a display name and a step total. A total of 0 marks an achievement
        // without steps, which unlocks in one go; "ach_kills" needs 10.
        options.achievements = {{"ach_level1", "Level 1", 0}, {"ach_kills", "Hunter", 10}};
        auto service = std::make_unique<LocalGameService>(
            dispatcher_, std::move(options), std::make_unique<LogGameServicePresenter>());
        if (signIn) {
            // Optional, so that a completion that never ran is told apart from one that answered
            // false.
            std::optional<bool> ok;
            service->SignIn([&](bool r) { ok = r; });
            Settle(*service);
            EXPECT_EQ(ok, true);
        }
        return service;
    }
    // The order matters: the worker must finish first so that its completions are queued, and only
    // then does RunPending deliver them. The other way round, answers could stay in the queue
    // until a later call.
    void Settle(LocalGameService& service) {
        service.WaitForWorker();
        dispatcher_.RunPending();
    }
    // The callback writes to a local by reference, which works because Settle runs it before this
    // method returns. The success flag is dropped, so a failed load and an empty board look the
    // same to the caller.
    std::vector<LeaderboardScore> Top(LocalGameService& s, const std::string& board, int n) {
        std::vector<LeaderboardScore> top;
        s.LoadTopScores(board, n, [&](bool, std::vector<LeaderboardScore> t) { top = t; });
        Settle(s);
        return top;
    }
    std::vector<AchievementState> Achievements(LocalGameService& s) {
        std::vector<AchievementState> list;
        s.LoadAchievements([&](bool, std::vector<AchievementState> l) { list = l; });
        Settle(s);
        return list;
    }
    fs::path folder() const { return tw_.persistentFolder() / "gameservice"; }

    TestWorld tw_;
    MainThreadDispatcher dispatcher_;
};

TEST_F(PlatformGameService, SignInMakesOneProfileThatLaterRunsReuse) {
    auto first = Start(false);
    EXPECT_FALSE(first->isSignedIn());
    EXPECT_TRUE(first->localPlayer().id.empty());
    // An empty completion is accepted; the result is then visible only through isSignedIn().
    first->SignIn({});
    EXPECT_FALSE(first->isSignedIn()) << "completes in a later frame";
    Settle(*first);
    ASSERT_TRUE(first->isSignedIn());
    EXPECT_EQ(first->localPlayer().displayName, "Ada");
    const std::string id = first->localPlayer().id;
    EXPECT_FALSE(id.empty());
    // Ends the first run before the second starts, so the id compared below must have been read
    // back from the folder.
    first.reset();

    auto second = Start();
    EXPECT_EQ(second->localPlayer().id, id);
    EXPECT_EQ(second->localPlayer().displayName, "Ada");
}

TEST_F(PlatformGameService, LeaderboardsKeepScoresBestFirstAcrossRuns) {
    auto service = Start();
    std::vector<bool> answers;
    // Out of order and with 1200 twice: sorting has to happen in the service, and an equal score
    // must be kept as its own entry instead of being merged.
    for (std::int64_t score : {900, 1200, 500, 1200})
        service->ReportScore("lb_level1", score, [&](bool ok) { answers.push_back(ok); });
    service->ReportScore("lb_level2", 7);
    Settle(*service);
    EXPECT_EQ(answers, std::vector<bool>(4, true));
    service.reset();

    auto next = Start();
    // Of 1200, 1200, 900 and 500 the best three are returned, so 500 is cut off. The two equal
    // scores take separate ranks, which leaves 900 at rank 3.
    const auto top = Top(*next, "lb_level1", 3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].value, 1200);
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[0].playerName, "Ada");
    EXPECT_EQ(top[0].dateMs, 1'709'669'232'500);
    EXPECT_EQ(top[1].value, 1200);
    EXPECT_EQ(top[2].value, 900);
    EXPECT_EQ(top[2].rank, 3);

    std::optional<LeaderboardScore> best;
    next->LoadPlayerBest("lb_level2", [&](bool, std::optional<LeaderboardScore> b) { best = b; });
    Settle(*next);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->value, 7);
    EXPECT_EQ(best->playerId, next->localPlayer().id);
    // A board nobody has reported to gives an empty list.
    EXPECT_TRUE(Top(*next, "lb_unknown", 10).empty());

    next->ShowLeaderboards();
    EXPECT_TRUE(tw_.log().Contains("[game service]   1. Ada 1200"));
}

TEST_F(PlatformGameService, AchievementsUnlockAndCountStepsAcrossRuns) {
    auto service = Start();
    service->ReportProgress("ach_level1", 1.0); // a won level: any progress unlocks it
    service->IncrementAchievement("ach_kills", 3);
    service->IncrementAchievement("ach_kills", 4);
    // 50 percent of 10 steps is 5, while 3 + 4 = 7 are already made, so the count stays at 7.
    service->ReportProgress("ach_kills", 50); // below the 7 steps made: progress never drops
    service->UnlockAchievement("ach_secret"); // not defined: a standard achievement
    Settle(*service);
    service.reset();

    auto next = Start();
    const auto list = Achievements(*next);
    ASSERT_EQ(list.size(), 3u);
    // The list comes back ordered by id, not in the order of definition or of unlocking, so the
    // indexes used below depend on the spelling of the ids.
    EXPECT_EQ(list[0].id, "ach_kills");
    EXPECT_EQ(list[0].name, "Hunter");
    EXPECT_EQ(list[0].currentSteps, 7);
    EXPECT_EQ(list[0].totalSteps, 10);
    EXPECT_FALSE(list[0].unlocked);
    EXPECT_EQ(list[1].id, "ach_level1");
    EXPECT_TRUE(list[1].unlocked);
    EXPECT_EQ(list[1].updatedMs, 1'709'669'232'500);
    EXPECT_EQ(list[2].id, "ach_secret");
    EXPECT_TRUE(list[2].unlocked);

    // 7 + 5 = 12, which is capped at the total of 10.
    next->IncrementAchievement("ach_kills", 5); // past the total: full, unlocked
    Settle(*next);
    EXPECT_TRUE(Achievements(*next)[0].unlocked);
    EXPECT_EQ(Achievements(*next)[0].currentSteps, 10);
}

// Each request still gets its answer, false, so a caller waiting for the completion is not left
// hanging. The missing files show that nothing was saved to be sent after a later sign-in.
TEST_F(PlatformGameService, SignedOutRequestsFailAndWriteNothing) {
    auto service = Start(false);
    std::vector<bool> answers;
    service->ReportScore("lb", 1, [&](bool ok) { answers.push_back(ok); });
    service->ReportProgress("ach", 100, [&](bool ok) { answers.push_back(ok); });
    service->IncrementAchievement("ach", 1, [&](bool ok) { answers.push_back(ok); });
    service->ShowAchievements();
    Settle(*service);
    EXPECT_EQ(answers, std::vector<bool>(3, false));
    EXPECT_FALSE(fs::exists(folder() / "leaderboards.json"));
    EXPECT_FALSE(fs::exists(folder() / "achievements.json"));
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Warning, "need a signed-in player"));
}

TEST_F(PlatformGameService, AFileThatDoesNotReadIsSetAsideAndStartsEmpty) {
    fs::create_directories(folder());
    // This is valid JSON with a string where the score should be a number, so it fails on its
    // shape and not in the parser.
    WriteFileAtomic(folder() / "leaderboards.json", R"({"boards": {"lb": [{"score": "x"}]}})");
    auto service = Start();
    EXPECT_TRUE(Top(*service, "lb", 10).empty());
    // The unreadable content is kept unchanged under a new name, so that the next save does not
    // destroy it.
    EXPECT_EQ(ReadFileText(folder() / "leaderboards.json.corrupt").value_or(""),
              R"({"boards": {"lb": [{"score": "x"}]}})");
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Warning, "leaderboards.json does not read"));
    service->ReportScore("lb", 10);
    Settle(*service);
    // The temporary service lives until the end of the full expression, so the reference passed to
    // Top stays valid. A size of 1 shows that the new score reached the disk and that the bad
    // entry did not come back.
    EXPECT_EQ(Top(*Start(), "lb", 10).size(), 1u);
}

// Works on the model directly, so no worker, folder or sign-in is involved. Scores 0 to 149 are
// submitted in rising order; the best hundred are 149 down to 50, and each new score pushes out
// the lowest.
TEST(PlatformGameServiceModel, ALeaderboardKeepsTheBestHundred) {
    GameServiceModel model;
    const LocalPlayer player{"p", "P", false};
    for (int i = 0; i < 150; ++i)
        model.SubmitScore("lb", player, i, i);
    // Asking for 1000 shows that the limit comes from the table and not from the request.
    const auto top = model.TopScores("lb", 1000);
    ASSERT_EQ(top.size(), GameServiceModel::kMaxScoresPerBoard);
    EXPECT_EQ(top.front().value, 149);
    EXPECT_EQ(top.back().value, 50);
    model.SubmitScore("lb", player, 10, 0); // below the table: dropped
    EXPECT_EQ(model.TopScores("lb", 1000).back().value, 50);
}

} // namespace

} // namespace engine::test
