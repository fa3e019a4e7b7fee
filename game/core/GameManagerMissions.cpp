// The game manager's daily missions: the pool's look-up and the counting rule's view of the game.

#include "game/core/GameManager.h"

#include "game/core/LevelDesc.h"
#include "game/missions/DailyMissionManager.h"
#include "game/missions/MissionDef.h"

namespace Vexa {

// The mission manager is looked up as a component on each call, and without one the result is
// null, as for a missing mission.
MissionDef* GameManager::GetDailyMission(std::string_view id) const {
    const DailyMissionManager* missions = GetComponent<DailyMissionManager>();
    return missions ? missions->FindMission(id) : nullptr;
}

void GameManager::RebuildDailyMissions() {
    if (DailyMissionManager* missions = GetComponent<DailyMissionManager>())
        missions->RebuildCurrentMissions();
}

// Hands the counting rule just the two fields it needs from the definition; an id without a
// mission gives nullopt.
std::optional<DailyMissionRule>
GameManager::MissionContext::GetDailyMission(std::string_view missionId) const {
    const MissionDef* mission = manager_.GetDailyMission(missionId);
    if (!mission)
        return std::nullopt;
    return DailyMissionRule{mission->inLevel, mission->levelDifficultyBias};
}

// Outside any level the id is an empty string, never a null dereference.
std::string GameManager::MissionContext::currentLevelID() const {
    const LevelDesc* level = manager_.currentLevelDesc.get();
    return level ? level->id : std::string();
}

} // namespace Vexa
