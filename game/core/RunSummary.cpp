#include "game/core/RunSummary.h"

#include "engine/core/ForEachComponentBelow.h"
#include "game/combat/FighterBase.h"
#include "game/combat/Player.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/loadout/Assembly.h"
#include "game/loadout/Loadout.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

namespace {

// The fighter of the last spawn: the live one, else the record it was assembled from.
std::optional<std::string> FlownFighter(const Player& player) {
    if (const FighterBase* fighter = player.GetFighter())
        return fighter->fighterID;
    const auto entry = player.assembly ? player.assembly->GetSlot(ELoadoutSlot::fighter) : nullptr;
    return entry ? entry->itemID : std::nullopt;
}

std::map<std::string, std::string> FlownLoadouts(const Player& player) {
    std::map<std::string, std::string> loadouts;
    if (const engine::GameObject* root = player.fighterRoot.get())
        engine::ForEachComponentBelow<Loadout>(*root, [&](const Loadout& loadout) {
            loadouts[std::string(engine::EnumName(loadout.installedInSlot))] =
                loadout.parentID.empty() ? loadout.itemID : loadout.parentID;
        });
    return loadouts;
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
    if (const Player* player = manager->GetPlayer(0)) {
        summary.fighter = FlownFighter(*player);
        summary.loadout = FlownLoadouts(*player);
    }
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
