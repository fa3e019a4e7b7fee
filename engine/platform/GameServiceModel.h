#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/GameService.h"

namespace engine {

// The leaderboards and achievements of a game service as plain data: the rules of the local
// service and of the fake, and their JSON form.
//
// A leaderboard keeps every submitted score up to kMaxScoresPerBoard, best first; equal scores
// keep the order they came in.
class GameServiceModel {
public:
    static constexpr std::size_t kMaxScoresPerBoard = 100;

    void Define(std::vector<AchievementDefinition> definitions);

    void SubmitScore(const std::string& leaderboardId, const LocalPlayer& player,
                     std::int64_t score, std::int64_t nowMs);
    // The best `maxCount` scores with their ranks.
    std::vector<LeaderboardScore> TopScores(const std::string& leaderboardId, int maxCount) const;
    std::optional<LeaderboardScore> PlayerBest(const std::string& leaderboardId,
                                               const std::string& playerId) const;
    std::vector<Leaderboard> Leaderboards(int maxCount) const;

    // See IGameService. Each answers whether anything changed.
    bool ReportProgress(const std::string& achievementId, double percent, std::int64_t nowMs);
    bool Unlock(const std::string& achievementId, std::int64_t nowMs);
    bool Increment(const std::string& achievementId, int steps, std::int64_t nowMs);
    // Defined achievements and touched ones, by identifier.
    std::vector<AchievementState> Achievements() const;
    std::optional<AchievementState> Achievement(const std::string& achievementId) const;

    // {"boards": {"<id>": [{"player", "name", "score", "date"}, ...]}}
    nlohmann::json LeaderboardsToJson() const;
    // {"achievements": {"<id>": {"steps", "unlocked", "updated"}}}; names and totals come
    // from the definitions.
    nlohmann::json AchievementsToJson() const;
    // Takes in the records of another holder of the same player (another install sharing the
    // folder): every score of its boards, and per achievement the larger step count, unlocked
    // when either is, the later update.
    void MergeFrom(const GameServiceModel& other);

    // Replace the current records; on a malformed document nothing changes and `error` says why.
    bool ReadLeaderboards(const nlohmann::json& json, std::string* error = nullptr);
    bool ReadAchievements(const nlohmann::json& json, std::string* error = nullptr);

private:
    struct Progress {
        int steps = 0;
        bool unlocked = false;
        std::int64_t updatedMs = 0;
    };
    AchievementState StateOf(const std::string& id, const Progress* progress) const;
    int TotalSteps(const std::string& id) const;

    std::map<std::string, std::vector<LeaderboardScore>> boards_;
    std::map<std::string, AchievementDefinition> definitions_;
    std::map<std::string, Progress> progress_;
};

} // namespace engine
