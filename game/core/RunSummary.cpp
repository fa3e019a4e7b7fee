#include "game/core/RunSummary.h"

#include "engine/log/EnumNames.h"

#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

namespace {

RunSummary::Flown& FlownRecord() {
    static RunSummary::Flown flown;
    return flown;
}

} // namespace

void RunSummary::NoteFlownFighter(std::string_view fighterID, bool withLoadouts) {
    Flown& flown = FlownRecord();
    flown.fighter = std::string(fighterID);
    if (withLoadouts)
        flown.loadout.clear();
}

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
    summary.fighter = flown().fighter;
    summary.loadout = flown().loadout;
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
