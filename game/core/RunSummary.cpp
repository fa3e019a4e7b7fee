/*
 * Gathers the state of a run into one RunSummary, and keeps a separate record of the fighter and
 * loadouts put into play. The Note functions fill that record while the fighter is being built;
 * Collect later copies it together with what the manager, the save, the statistics and the level
 * hold at that moment. Collect fills the summary in stages and returns early when a source is
 * missing, which leaves the later fields empty.
 */
#include "game/core/RunSummary.h"

#include <algorithm>
#include <limits>

#include "engine/log/EnumNames.h"
#include "engine/platform/Platform.h"

#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/GameDataSync.h"

namespace Vexa {

namespace {

// One record for the whole program, created on first use. It outlives the level and changes only
// through the Note functions.
RunSummary::Flown& FlownRecord() {
    static RunSummary::Flown flown;
    return flown;
}

} // namespace

// Call this before noting the fighter's loadouts: with `withLoadouts` set it clears the list,
// including entries just added. Otherwise only the fighter's name changes.
void RunSummary::NoteFlownFighter(std::string_view fighterID, bool withLoadouts) {
    Flown& flown = FlownRecord();
    flown.fighter = std::string(fighterID);
    if (withLoadouts)
        flown.loadout.clear();
}

// Entries are appended without checking the slot, so noting a slot twice lists it twice.
void RunSummary::NoteFlownLoadout(ELoadoutSlot slot, std::string_view itemID) {
    FlownRecord().loadout.emplace_back(engine::EnumName(slot), itemID);
}

const RunSummary::Flown& RunSummary::flown() {
    return FlownRecord();
}

RunSummary RunSummary::Collect() {
    RunSummary summary;
    const GameManager* manager = GameManager::Instance;
    if (!manager)
        return summary;
    if (manager->gameData) {
        summary.gold = manager->gameData->gold;
        summary.diamonds = manager->gameData->diamond;
        summary.dailyMissions = manager->gameData->GetCurrentMissions();
        // With a save record, a missing list of completed missions becomes an empty list; an empty
        // optional is left to mean that there was no record.
        summary.dailyCompleted =
            manager->gameData->completedMissions.value_or(std::vector<std::string>());
    }
    summary.levelsPlayed = manager->levelsPlayed;
    summary.levelsWon = manager->levelsWon;
    // Stays empty without a service, which differs from false for a service that is not signed in.
    if (const engine::IGameService* service = engine::Platform::gameService())
        summary.signedIn = service->isSignedIn();
    if (const GameDataSync* sync = manager->gameDataSync.get())
        summary.cloudMerges = sync->mergeCount();
    // Everything below describes a level; in the menus the summary ends here with the save and run
    // totals.
    const LevelDesc* level = manager->currentLevelDesc.get();
    if (!level)
        return summary;
    summary.level = level->id;
    const LevelStatistics& statistics = LevelStatistics::Instance();
    summary.hits = statistics.playerHits;
    summary.deaths = statistics.playerDeaths;
    summary.shotsFired = statistics.shotsFired;
    summary.enemyTotal = statistics.totalEnemyCount;
    summary.streamClones = statistics.streamClones;
    summary.objectsSpawned = statistics.objectsSpawned;
    // A killed boss leaves a core, so cores spawned count the bosses killed, and cores killed
    // count those taken.
    summary.bossKilled = statistics.bossCoreSpawned;
    summary.bossCores = statistics.bossCoreKilled;
    summary.kills = statistics.enemyKilled;
    summary.fighter = flown().fighter;
    summary.loadout = flown().loadout;
    summary.goldEarned = manager->levelResult.goldEarned;
    summary.diamondsEarned = manager->levelResult.diamondsEarned;
    summary.resurrections = manager->resurrectionUsedCount();
    summary.won = manager->lastFinishedLevelWon();
    summary.pathEvents = LevelStatistics::Instance().pathEventsFired;
    // After the level's end the tasks it met have raised the multiplier and earned their bonus;
    // the bonuses the results page has added to the base score already are not counted twice.
    const int multi = manager->GetLevelScoreMulti(level, manager->currentLevelDifficulty);
    // The paid bonus sits in the base score, so it is taken out multiplied: 500 paid at a
    // multiplier of 3 removes 1500. The cast comes first so that the product is computed in 64
    // bits.
    const std::int64_t paidTwice =
        static_cast<std::int64_t>(manager->levelResult.taskBonusPaid) * multi;
    // The lower bound keeps the narrowing to int from going below its range.
    summary.score = static_cast<int>(std::max<std::int64_t>(
        LevelStatistics::FinalScore(multi, summary.won.has_value()) - paidTwice,
        std::numeric_limits<int>::min()));
    summary.finalScore = manager->levelResult.finalScore;
    for (const MissionRewardPaid& paid : manager->levelResult.missionRewardsPaid)
        summary.missionRewards.push_back(
            {paid.task, std::string(engine::EnumName(paid.reward)), paid.amount});
    summary.combo = statistics.highestComboLevel;
    for (const LevelStatistics::TaskOutcome& outcome : LevelStatistics::Tasks())
        summary.tasks.emplace_back(outcome.task, outcome.met);
    // Without a LevelInfo the progress, height and holds stay unset.
    if (const LevelInfo* info = LevelInfo::Find()) {
        summary.progress = info->progress;
        summary.height = info->Height();
        summary.delayedProgress = info->delayedProgress;
        summary.holds = info->holds();
    }
    return summary;
}

} // namespace Vexa
