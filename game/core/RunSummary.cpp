#include "game/core/RunSummary.h"

#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

RunSummary RunSummary::Collect() {
    RunSummary summary;
    const GameManager* manager = GameManager::Instance;
    if (!manager)
        return summary;
    if (manager->gameData) {
        summary.gold = manager->gameData->gold;
        summary.diamonds = manager->gameData->diamond;
    }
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
    summary.bossKilled = statistics.bossCoreSpawned;
    summary.bossCores = statistics.bossCoreKilled;
    summary.kills = statistics.enemyKilled;
    summary.goldEarned = manager->levelResult.goldEarned;
    summary.diamondsEarned = manager->levelResult.diamondsEarned;
    summary.won = manager->lastLevelWon();
    summary.pathEvents = LevelStatistics::Instance().pathEventsFired;
    summary.score = LevelStatistics::Instance().baseScore *
                    manager->GetLevelScoreMulti(level, manager->currentLevelDifficulty);
    if (const LevelInfo* info = LevelInfo::Find()) {
        summary.progress = info->progress;
        summary.height = info->Height();
        summary.delayedProgress = info->delayedProgress;
        summary.holds = info->holds();
    }
    return summary;
}

} // namespace Vexa
