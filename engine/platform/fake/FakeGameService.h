#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GameService.h"
#include "engine/platform/GameServiceModel.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace engine {

// A game service in memory with the local service's rules. Completions go through the
// dispatcher (so they arrive in a later frame, as from a real service); every request is
// recorded.
class FakeGameService final : public IGameService {
public:
    struct ScoreReport {
        std::string leaderboardId;
        std::int64_t score;
    };
    struct ProgressReport {
        std::string achievementId;
        double percent;
    };

    explicit FakeGameService(MainThreadDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    // What the next sign-ins answer, and who signs in.
    bool signInSucceeds = true;
    LocalPlayer player{"fake-player", "Player", false};
    std::int64_t nowMs = 1'700'000'000'000;

    // Signed in at once, without a request.
    void SetSignedIn(bool signedIn);
    GameServiceModel& model() { return model_; }

    bool isSignedIn() const override { return signedIn_; }
    const LocalPlayer& localPlayer() const override;
    void SignIn(Done done) override;
    void SignOut() override { signedIn_ = false; }

    void ReportScore(const std::string& leaderboardId, std::int64_t score, Done done = {}) override;
    void LoadTopScores(const std::string& leaderboardId, int maxCount, ScoresDone done) override;
    void LoadPlayerBest(const std::string& leaderboardId, BestDone done) override;
    void ReportProgress(const std::string& achievementId, double percent, Done done = {}) override;
    void UnlockAchievement(const std::string& achievementId, Done done = {}) override;
    void IncrementAchievement(const std::string& achievementId, int steps, Done done = {}) override;
    void LoadAchievements(AchievementsDone done) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;

    int signInRequests() const { return signInRequests_; }
    // Reports made while signed in.
    const std::vector<ScoreReport>& scoreReports() const { return scoreReports_; }
    const std::vector<ProgressReport>& progressReports() const { return progressReports_; }
    int leaderboardsShown() const { return leaderboardsShown_; }
    int achievementsShown() const { return achievementsShown_; }

private:
    void Answer(Done done, bool ok);

    MainThreadDispatcher& dispatcher_;
    GameServiceModel model_;
    bool signedIn_ = false;
    int signInRequests_ = 0;
    std::vector<ScoreReport> scoreReports_;
    std::vector<ProgressReport> progressReports_;
    int leaderboardsShown_ = 0;
    int achievementsShown_ = 0;
};

} // namespace engine
