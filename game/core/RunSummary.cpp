#include "game/core/RunSummary.h"

#include "engine/log/EnumNames.h"
#include "game/combat/Player.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/loadout/Assembly.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

namespace {

// The fighter and loadout of the first player's last spawn.
void CollectFighter(const GameManager& manager, RunSummary& summary) {
    if (manager.players.empty() || !manager.players.front())
        return;
    const Player& player = *manager.players.front();
    if (!player.assembly || !player.assembly->itemEquipments)
        return;
    for (const auto& [slot, item] : *player.assembly->itemEquipments) {
        if (!item || !item->itemID || item->isEmpty)
            continue;
        if (slot == ELoadoutSlot::fighter)
            summary.fighter = *item->itemID;
        else
            summary.loadout.emplace_back(std::string(engine::EnumName(slot)), *item->itemID);
    }
}

} // namespace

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
    summary.kills = statistics.enemyKilled;
    CollectFighter(*manager, summary);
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
