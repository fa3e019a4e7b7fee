#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LocalPlayer {
    std::string id;
    std::string displayName;
    bool underage = false;
};

struct LeaderboardScore {
    std::string leaderboardId;
    std::string playerId;
    std::string playerName;
    std::int64_t value = 0;
    int rank = 0;            // 1 for the best
    std::int64_t dateMs = 0; // UTC, milliseconds since 1970
};

struct Leaderboard {
    std::string id;
    std::vector<LeaderboardScore> topScores; // best first
};

// An achievement the service knows in advance. Without a definition an identifier is a
// standard (one-step) achievement named after itself.
struct AchievementDefinition {
    std::string id;
    std::string name;
    int totalSteps = 0; // 0: standard; above 0: incremental
};

struct AchievementState {
    std::string id;
    std::string name;
    int currentSteps = 0;
    int totalSteps = 0;
    bool unlocked = false;
    std::int64_t updatedMs = 0; // UTC, milliseconds since 1970; 0 when never touched
};

// Shows the service's own screens in the game. Called on the main thread.
class IGameServicePresenter {
public:
    virtual ~IGameServicePresenter() = default;
    virtual void ShowLeaderboards(const std::vector<Leaderboard>& boards) = 0;
    virtual void ShowAchievements(const std::vector<AchievementState>& achievements) = 0;
};

// Sign-in, leaderboards and achievements. Called on the main thread; every completion runs on
// the main thread too, in a later frame, in the order of the calls. Completions may be empty
// (the call is then fire-and-forget). While signed out every request completes with false.
class IGameService {
public:
    using Done = std::function<void(bool ok)>;
    using ScoresDone = std::function<void(bool ok, std::vector<LeaderboardScore> scores)>;
    using BestDone = std::function<void(bool ok, std::optional<LeaderboardScore> best)>;
    using AchievementsDone = std::function<void(bool ok, std::vector<AchievementState> list)>;

    virtual ~IGameService() = default;

    virtual bool isSignedIn() const = 0;
    // Empty until a sign-in has succeeded.
    virtual const LocalPlayer& localPlayer() const = 0;
    virtual void SignIn(Done done) = 0;
    virtual void SignOut() = 0;

    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score,
                             Done done = {}) = 0;
    virtual void LoadTopScores(const std::string& leaderboardId, int maxCount, ScoresDone done) = 0;
    virtual void LoadPlayerBest(const std::string& leaderboardId, BestDone done) = 0;

    // Progress in percent, as social APIs take it: a standard achievement unlocks at any
    // progress above 0 (0 does nothing); an incremental one moves up to that share of its steps.
    // Progress never goes back.
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                Done done = {}) = 0;
    virtual void UnlockAchievement(const std::string& achievementId, Done done = {}) = 0;
    // Adds steps to an incremental achievement (a standard one unlocks).
    virtual void IncrementAchievement(const std::string& achievementId, int steps,
                                      Done done = {}) = 0;
    // Every defined or touched achievement.
    virtual void LoadAchievements(AchievementsDone done) = 0;

    // The service's screens; nothing while signed out.
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
};

} // namespace engine
