/*
 * Keeps three maps, for boards, definitions and progress, and derives ranks, names and step totals
 * from them only when a result is built. Each board vector stays sorted by falling score and
 * capped, and the lookups rely on that order, so every path that adds scores restores it. Step
 * totals are looked up at the moment of each progress call, so Define has to run first: an
 * identifier still undefined then is treated as one-step and unlocks at once. Saving and loading
 * cover boards and progress, not definitions.
 */
#include "engine/platform/GameServiceModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

// A later definition with the same id replaces the earlier one; recorded progress is not touched.
// Negative totals become 0, so the rest of the class can test for a standard achievement with
// total == 0.
void GameServiceModel::Define(std::vector<AchievementDefinition> definitions) {
    for (auto& d : definitions) {
        d.totalSteps = std::max(d.totalSteps, 0);
        definitions_[d.id] = std::move(d);
    }
}

void GameServiceModel::SubmitScore(const std::string& leaderboardId, const LocalPlayer& player,
                                   std::int64_t score, std::int64_t nowMs) {
    // The comparison finds the first score strictly below the new one: with 50, 40, 40, 30 on the
    // board, a new 40 goes in at index 3, before the 30.
    auto& scores = boards_[leaderboardId];
    // After every equal score, so earlier ones keep their rank.
    const auto at = std::upper_bound(
        scores.begin(), scores.end(), score,
        [](std::int64_t value, const LeaderboardScore& s) { return value > s.value; });
    // A position at the cap means the board is full and nothing on it is lower, so a score that
    // only ties the last entry is dropped too.
    if (at - scores.begin() >= static_cast<std::ptrdiff_t>(kMaxScoresPerBoard))
        return;
    // The stored rank stays 0 because later inserts would shift it; TopScores and PlayerBest fill
    // it in on their copies.
    scores.insert(at,
                  LeaderboardScore{leaderboardId, player.id, player.displayName, score, 0, nowMs});
    if (scores.size() > kMaxScoresPerBoard)
        scores.resize(kMaxScoresPerBoard);
}

std::vector<LeaderboardScore> GameServiceModel::TopScores(const std::string& leaderboardId,
                                                          int maxCount) const {
    std::vector<LeaderboardScore> top;
    const auto found = boards_.find(leaderboardId);
    // The check on maxCount has to come before the cast below, which would turn a negative count
    // into a huge one.
    if (found == boards_.end() || maxCount <= 0)
        return top;
    const auto& scores = found->second;
    const std::size_t n = std::min(scores.size(), static_cast<std::size_t>(maxCount));
    for (std::size_t i = 0; i < n; ++i) {
        top.push_back(scores[i]);
        top.back().rank = static_cast<int>(i) + 1;
    }
    return top;
}

// The board is best first, so the player's first entry is the best one. Ranks count entries, not
// players: with A 90, A 80, B 70, player B gets rank 3.
std::optional<LeaderboardScore> GameServiceModel::PlayerBest(const std::string& leaderboardId,
                                                             const std::string& playerId) const {
    const auto found = boards_.find(leaderboardId);
    if (found == boards_.end())
        return std::nullopt;
    const auto& scores = found->second;
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i].playerId == playerId) {
            LeaderboardScore best = scores[i];
            best.rank = static_cast<int>(i) + 1;
            return best;
        }
    return std::nullopt;
}

std::vector<Leaderboard> GameServiceModel::Leaderboards(int maxCount) const {
    std::vector<Leaderboard> boards;
    for (const auto& [id, scores] : boards_)
        boards.push_back({id, TopScores(id, maxCount)});
    return boards;
}

// 0 stands both for an unknown identifier and for a standard achievement, so callers handle the
// two alike.
int GameServiceModel::TotalSteps(const std::string& id) const {
    const auto found = definitions_.find(id);
    return found == definitions_.end() ? 0 : found->second.totalSteps;
}

bool GameServiceModel::ReportProgress(const std::string& achievementId, double percent,
                                      std::int64_t nowMs) {
    if (!(percent > 0))
        return false; // also NaN
    const int total = TotalSteps(achievementId);
    if (total == 0)
        return Unlock(achievementId, nowMs);
    // Partial steps are rounded down: 55 percent of 10 steps is 5.5 and gives 5. The small
    // addition makes up for floating-point error, as 29 percent of 100 steps computes to just
    // under 29 and would otherwise give 28.
    const double share = std::min(percent, 100.0) / 100.0 * total;
    const int steps = static_cast<int>(std::floor(share + 1e-9));
    Progress& p = progress_[achievementId];
    // An equal or lower report also leaves the update time as it was.
    if (steps <= p.steps)
        return false;
    p.steps = steps;
    p.unlocked = p.unlocked || steps >= total;
    p.updatedMs = nowMs;
    return true;
}

bool GameServiceModel::Unlock(const std::string& achievementId, std::int64_t nowMs) {
    Progress& p = progress_[achievementId];
    if (p.unlocked)
        return false;
    p.unlocked = true;
    // An early unlock fills in the remaining steps; a standard achievement gets 1, matching the
    // total of 1 that StateOf reports for it.
    p.steps = std::max(TotalSteps(achievementId), 1);
    p.updatedMs = nowMs;
    return true;
}

bool GameServiceModel::Increment(const std::string& achievementId, int steps, std::int64_t nowMs) {
    if (steps <= 0)
        return false;
    const int total = TotalSteps(achievementId);
    if (total == 0)
        return Unlock(achievementId, nowMs);
    Progress& p = progress_[achievementId];
    if (p.steps >= total)
        return false;
    // Comparing with the steps still missing avoids a sum that could overflow. With 8 of 10 done,
    // adding 5 meets the missing 2 and stops at 10.
    p.steps = steps >= total - p.steps ? total : p.steps + steps;
    p.unlocked = p.steps >= total;
    p.updatedMs = nowMs;
    return true;
}

// A null progress means defined but never touched, and leaves the zero defaults in place. The id
// serves as the name when there is no definition or its name is empty.
AchievementState GameServiceModel::StateOf(const std::string& id, const Progress* progress) const {
    AchievementState state;
    state.id = id;
    const auto def = definitions_.find(id);
    state.name = def != definitions_.end() && !def->second.name.empty() ? def->second.name : id;
    state.totalSteps = std::max(TotalSteps(id), 1);
    if (progress) {
        state.currentSteps = progress->steps;
        state.unlocked = progress->unlocked;
        state.updatedMs = progress->updatedMs;
    }
    return state;
}

std::vector<AchievementState> GameServiceModel::Achievements() const {
    std::vector<AchievementState> list;
    for (const auto& [id, def] : definitions_) {
        const auto found = progress_.find(id);
        list.push_back(StateOf(id, found == progress_.end() ? nullptr : &found->second));
    }
    for (const auto& [id, p] : progress_)
        if (!definitions_.contains(id))
            list.push_back(StateOf(id, &p));
    // Touched achievements without a definition were appended after the defined ones, so the two
    // runs need sorting into one order.
    std::sort(list.begin(), list.end(),
              [](const AchievementState& a, const AchievementState& b) { return a.id < b.id; });
    return list;
}

std::optional<AchievementState>
GameServiceModel::Achievement(const std::string& achievementId) const {
    const auto found = progress_.find(achievementId);
    if (found != progress_.end())
        return StateOf(achievementId, &found->second);
    if (definitions_.contains(achievementId))
        return StateOf(achievementId, nullptr);
    return std::nullopt;
}

void GameServiceModel::MergeFrom(const GameServiceModel& other) {
    for (const auto& [id, scores] : other.boards_) {
        auto& mine = boards_[id];
        mine.insert(mine.end(), scores.begin(), scores.end());
        // The other holder's scores were appended, and the sort is stable, so on a tie the scores
        // already here rank ahead of the incoming ones.
        std::stable_sort(
            mine.begin(), mine.end(),
            [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.value > b.value; });
        if (mine.size() > kMaxScoresPerBoard)
            mine.resize(kMaxScoresPerBoard);
    }
    for (const auto& [id, p] : other.progress_) {
        // A missing record starts out zeroed, so the lines below then simply copy the other one.
        // Steps are not added up: 3 here and 7 there give 7.
        Progress& mine = progress_[id];
        mine.steps = std::max(mine.steps, p.steps);
        mine.unlocked = mine.unlocked || p.unlocked;
        mine.updatedMs = std::max(mine.updatedMs, p.updatedMs);
    }
}

nlohmann::json GameServiceModel::LeaderboardsToJson() const {
    // Starts as an explicit object, since a default json value is null and ReadLeaderboards would
    // reject that when there are no boards. The empty array below does the same for a board
    // without scores.
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [id, scores] : boards_) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& s : scores)
            list.push_back({{"player", s.playerId},
                            {"name", s.playerName},
                            {"score", s.value},
                            {"date", s.dateMs}});
        boards[id] = std::move(list);
    }
    return {{"boards", std::move(boards)}};
}

nlohmann::json GameServiceModel::AchievementsToJson() const {
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [id, p] : progress_)
        list[id] = {{"steps", p.steps}, {"unlocked", p.unlocked}, {"updated", p.updatedMs}};
    return {{"achievements", std::move(list)}};
}

namespace {
// Returns false so that a reader can report and leave in one statement; a null `error` just drops
// the message.
bool Fail(std::string* error, std::string what) {
    if (error)
        *error = std::move(what);
    return false;
}
} // namespace

bool GameServiceModel::ReadLeaderboards(const nlohmann::json& json, std::string* error) {
    const auto boards = json.find("boards");
    // find gives end() on anything that is not an object, so calling it before the type check is
    // harmless.
    if (!json.is_object() || boards == json.end() || !boards->is_object())
        return Fail(error, "no \"boards\" object");
    // Everything is built in a local map and moved into place only after the last check, which is
    // how a failed read leaves the old records intact.
    std::map<std::string, std::vector<LeaderboardScore>> read;
    for (const auto& [id, list] : boards->items()) {
        if (!list.is_array())
            return Fail(error, "board '" + id + "' is not a list");
        auto& scores = read[id];
        for (const auto& e : list) {
            // A missing key yields a null value, which fails the type test just as a wrong type
            // does. Numbers must be integers, so a score written as 12.0 is refused. The object
            // test comes first because value() throws on other types.
            if (!e.is_object() || !e.value("player", nlohmann::json()).is_string() ||
                !e.value("name", nlohmann::json()).is_string() ||
                !e.value("score", nlohmann::json()).is_number_integer() ||
                !e.value("date", nlohmann::json()).is_number_integer())
                return Fail(error, "a score of board '" + id + "' is malformed");
            scores.push_back({id, e["player"].get<std::string>(), e["name"].get<std::string>(),
                              e["score"].get<std::int64_t>(), 0, e["date"].get<std::int64_t>()});
        }
        // Written best first; a hand-edited file still reads as a leaderboard.
        std::stable_sort(
            scores.begin(), scores.end(),
            [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.value > b.value; });
        if (scores.size() > kMaxScoresPerBoard)
            scores.resize(kMaxScoresPerBoard);
    }
    boards_ = std::move(read);
    return true;
}

bool GameServiceModel::ReadAchievements(const nlohmann::json& json, std::string* error) {
    const auto list = json.find("achievements");
    if (!json.is_object() || list == json.end() || !list->is_object())
        return Fail(error, "no \"achievements\" object");
    std::map<std::string, Progress> read;
    for (const auto& [id, e] : list->items()) {
        if (!e.is_object() || !e.value("steps", nlohmann::json()).is_number_integer() ||
            !e.value("unlocked", nlohmann::json()).is_boolean() ||
            !e.value("updated", nlohmann::json()).is_number_integer())
            return Fail(error, "achievement '" + id + "' is malformed");
        // Read as 64 bits so that the range can be checked before narrowing to int. The count is
        // not compared with any definition.
        const auto steps = e["steps"].get<std::int64_t>();
        if (steps < 0 || steps > std::numeric_limits<int>::max())
            return Fail(error, "achievement '" + id + "' has a bad step count");
        read[id] = {static_cast<int>(steps), e["unlocked"].get<bool>(),
                    e["updated"].get<std::int64_t>()};
    }
    progress_ = std::move(read);
    return true;
}

} // namespace engine
