/*
 * Keeps the sign-in state and passes scores and achievement progress to an in-memory model while
 * the player is signed in. Requests with a callback settle their outcome and copy their data when
 * called, then post the callback to the dispatcher, so later changes don't alter an answer already
 * queued. Signing in differs: its flag changes when the posted task runs, so requests made before
 * that still count as signed out.
 */
#include "engine/platform/fake/FakeGameService.h"

#include <utility>

namespace engine {

namespace {
// localPlayer returns a reference to this while signed out, so it has to live as long as the
// program.
const LocalPlayer kNobody{};
} // namespace

void FakeGameService::SetSignedIn(bool signedIn) {
    signedIn_ = signedIn;
}

const LocalPlayer& FakeGameService::localPlayer() const {
    return signedIn_ ? player : kNobody;
}

void FakeGameService::Answer(Done done, bool ok) {
    if (done)
        dispatcher_.Post([ok, done = std::move(done)] { done(ok); });
}

void FakeGameService::SignIn(Done done) {
    ++signInRequests_;
    const bool ok = signInSucceeds;
    // Posted even without a callback, because the task itself signs the player in. It captures
    // `this`, so the service must still exist when the dispatcher runs it. A failed sign-in leaves
    // an existing signed-in state alone.
    dispatcher_.Post([this, ok, done = std::move(done)] {
        if (ok)
            signedIn_ = true;
        if (done)
            done(ok);
    });
}

void FakeGameService::ReportScore(const std::string& leaderboardId, std::int64_t score, Done done) {
    if (signedIn_) {
        scoreReports_.push_back({leaderboardId, score});
        model_.SubmitScore(leaderboardId, player, score, nowMs);
    }
    Answer(std::move(done), signedIn_);
}

void FakeGameService::LoadTopScores(const std::string& leaderboardId, int maxCount,
                                    ScoresDone done) {
    const bool ok = signedIn_;
    // While signed out the model isn't asked, and the callback gets false with an empty list.
    auto scores = ok ? model_.TopScores(leaderboardId, maxCount) : std::vector<LeaderboardScore>{};
    dispatcher_.Post([ok, scores = std::move(scores), done = std::move(done)]() mutable {
        if (done)
            done(ok, std::move(scores));
    });
}

void FakeGameService::LoadPlayerBest(const std::string& leaderboardId, BestDone done) {
    const bool ok = signedIn_;
    auto best = ok ? model_.PlayerBest(leaderboardId, player.id) : std::nullopt;
    dispatcher_.Post([ok, best = std::move(best), done = std::move(done)]() mutable {
        if (done)
            done(ok, std::move(best));
    });
}

void FakeGameService::ReportProgress(const std::string& achievementId, double percent, Done done) {
    if (signedIn_) {
        progressReports_.push_back({achievementId, percent});
        model_.ReportProgress(achievementId, percent, nowMs);
    }
    Answer(std::move(done), signedIn_);
}

void FakeGameService::UnlockAchievement(const std::string& achievementId, Done done) {
    // Goes through ReportProgress, so an unlock also appears in progressReports, as 100 percent.
    ReportProgress(achievementId, 100, std::move(done));
}

void FakeGameService::IncrementAchievement(const std::string& achievementId, int steps, Done done) {
    // Steps go to the model alone; unlike ReportProgress, this adds nothing to progressReports.
    if (signedIn_)
        model_.Increment(achievementId, steps, nowMs);
    Answer(std::move(done), signedIn_);
}

void FakeGameService::LoadAchievements(AchievementsDone done) {
    const bool ok = signedIn_;
    auto list = ok ? model_.Achievements() : std::vector<AchievementState>{};
    dispatcher_.Post([ok, list = std::move(list), done = std::move(done)]() mutable {
        if (done)
            done(ok, std::move(list));
    });
}

void FakeGameService::ShowLeaderboards() {
    if (signedIn_)
        ++leaderboardsShown_;
}

void FakeGameService::ShowAchievements() {
    if (signedIn_)
        ++achievementsShown_;
}

} // namespace engine
