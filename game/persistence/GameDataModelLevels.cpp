/*
 * Stores progress per level and runs the counters behind the daily missions. Writers reach a level
 * through RequireLevel, which creates it, while readers use FindLevel and treat an unknown level
 * as having no progress. Completed tasks add up to completed difficulties, and MissionEventCounts
 * uses that number to decide whether AddMissionProgress counts an event. Some setters save at
 * once; the others change memory and leave saving to the caller.
 */
#include "game/persistence/GameDataModel.h"

#include <algorithm>
#include <array>
#include <limits>

#include "game/persistence/DailyMissionContext.h"
#include "game/persistence/GameDataModelHelpers.h"

namespace Vexa {

using detail::Ensure;
using detail::FindIn;

namespace {

// A difficulty is complete when all four are done. The strings are also keys in the stored
// progress, so changing one would make earlier progress under it count as missing.
constexpr std::array<const char*, 4> kLevelTasks = {"ALL_ENEMY", "ALL_BOSSCORE", "ALL_WINGMAN",
                                                    "UNTOUCHED"};
// Difficulties a level can have; counting completed ones stops there.
constexpr int kMaxDifficulties = 5;

} // namespace

// ---- Levels ----------------------------------------------------------------------------------

LevelData& GameDataModel::RequireLevel(std::string_view levelID) {
    // Creates the level if it is unknown. From then on IsLevelLocked answers from the stored entry
    // and no longer uses `lockedByDefault`.
    return Ensure(levelDatas)[std::string(levelID)];
}

const LevelData* GameDataModel::FindLevel(std::string_view levelID) const {
    return FindIn(levelDatas, levelID);
}

bool GameDataModel::IsLevelLocked(std::string_view levelID, bool lockedByDefault) const {
    const LevelData* level = FindLevel(levelID);
    return level ? level->locked : lockedByDefault;
}

void GameDataModel::UnlockLevel(std::string_view levelID) {
    // Does not save; the caller has to.
    RequireLevel(levelID).locked = false;
}

void GameDataModel::SetLevelHighestScore(std::string_view levelID, int score) {
    LevelData& level = RequireLevel(levelID);
    // A lower or equal score leaves the record alone: after 500, a 300 changes nothing. The save
    // below happens either way.
    if (score > level.highestScore)
        level.highestScore = score;
    Save();
}

int GameDataModel::GetLevelHighestScore(std::string_view levelID) const {
    const LevelData* level = FindLevel(levelID);
    return level ? level->highestScore : 0;
}

void GameDataModel::SetMissionTaskComplete(std::string_view levelID, int difficulty,
                                           std::string_view missionID) {
    LevelProgressData& progress = Ensure(RequireLevel(levelID).progressDatas)[difficulty];
    // Marked before AddMissionProgress is called, whose check counts completed difficulties and so
    // already sees this task.
    Ensure(progress.missions).Set(std::string(missionID), true);
    Save();
    AddMissionProgress("missionTaskComplete" + std::string(missionID), 1);
}

bool GameDataModel::IsMissionTaskComplete(std::string_view levelID, int difficulty,
                                          std::string_view missionID) const {
    const LevelData* level = FindLevel(levelID);
    if (level == nullptr)
        return false;
    // Each step of the lookup may find nothing, and the answer is then false. No entry is created
    // by asking.
    const LevelProgressData* progress = FindIn(level->progressDatas, difficulty);
    if (progress == nullptr)
        return false;
    const bool* done = FindIn(progress->missions, missionID);
    return done != nullptr && *done;
}

bool GameDataModel::IsDifficultyCompleted(std::string_view levelID, int difficulty) const {
    return std::all_of(kLevelTasks.begin(), kLevelTasks.end(), [&](const char* task) {
        return IsMissionTaskComplete(levelID, difficulty, task);
    });
}

// ---- Daily missions --------------------------------------------------------------------------

int GameDataModel::CompletedDifficultyCount(std::string_view levelID) const {
    int count = 0;
    // Counts upwards from difficulty 0 and stops at the first gap: with 0, 1 and 3 complete the
    // result is 2.
    while (count < kMaxDifficulties && IsDifficultyCompleted(levelID, count))
        ++count;
    return count;
}

// The first mission in play that has a definition decides.
bool GameDataModel::MissionEventCounts() const {
    if (missionContext_ == nullptr || !currentMissions)
        return false;
    for (const std::string& missionId : *currentMissions) {
        const std::optional<DailyMissionRule> rule = missionContext_->GetDailyMission(missionId);
        if (!rule)
            continue;
        // A mission that is not tied to a level counts events anywhere; one that is needs the
        // player to be in a level.
        if (!rule->inLevel)
            return true;
        if (!missionContext_->isInLevel())
            return false;
        const int completed = CompletedDifficultyCount(missionContext_->currentLevelID());
        // With 3 difficulties completed and a bias of 1 the limit is 2, so difficulty 2 or higher
        // counts. Below the limit the loop moves on to the next mission, and the event is dropped
        // if none accepts it.
        if (missionContext_->currentLevelDifficulty() >= completed - rule->levelDifficultyBias) {
            return true;
        }
    }
    return false;
}

void GameDataModel::AddMissionProgress(std::string_view name, int ammount) {
    if (!MissionEventCounts())
        return;
    int& count = Ensure(intDailyMissionProgress)[std::string(name)];
    // Added in a wider type and then clamped, so a counter at the largest int stays there instead
    // of overflowing. A negative amount is held at the lower end in the same way.
    const long long sum = static_cast<long long>(count) + ammount;
    count = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int GameDataModel::GetIntMissionProgress(std::string_view name) const {
    const int* count = FindIn(intDailyMissionProgress, name);
    return count ? *count : 0;
}

void GameDataModel::SetBoolMissionProgress(std::string_view name) {
    // Set without asking MissionEventCounts, unlike the integer counters, and not saved here.
    Ensure(boolDailyMissionProgress).Set(std::string(name), true);
}

const GameDataModel::StringList& GameDataModel::GetCurrentMissions() const {
    // Gives the returned reference something lasting to point to when there is no list. Otherwise
    // it refers to the record's own list, so later changes show through it.
    static const StringList none;
    return currentMissions ? *currentMissions : none;
}

void GameDataModel::AddCurrentMission(std::string_view missionId) {
    Ensure(currentMissions).emplace_back(missionId);
    Save();
}

void GameDataModel::ClearCurrentMissions() {
    // Empties the missions, both kinds of progress and the completed list together, so a new set
    // starts from nothing. The caller saves.
    Ensure(currentMissions).clear();
    ClearDailyMissionProgress();
    Ensure(completedMissions).clear();
}

void GameDataModel::SetDailyMissionCompleted(std::string_view missionId) {
    Ensure(completedMissions).emplace_back(missionId);
}

bool GameDataModel::IsDailyMissionCompleted(std::string_view missionId) const {
    return detail::Contains(completedMissions, missionId);
}

void GameDataModel::SetDailyMissionRefreshedDate(const engine::DateTime& date) {
    dailyMissionRefreshedDate = date;
    Save();
}

void GameDataModel::ClearDailyMissionProgress() {
    // Clears the counters and marks only; the current and completed missions stay.
    Ensure(intDailyMissionProgress).clear();
    Ensure(boolDailyMissionProgress).clear();
}

} // namespace Vexa
