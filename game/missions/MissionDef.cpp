/*
 * Registers the data fields of a daily mission and decides whether its target has been reached.
 * The asset holds no progress of its own: IsCompleted reads the counter named by missionId from
 * the live save record.
 */
#include "game/missions/MissionDef.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(MissionDef, engine::DataAsset, r) {
    r.Field("inLevel", &MissionDef::inLevel)
        .Field("levelDifficultyBias", &MissionDef::levelDifficultyBias)
        .Field("missionId", &MissionDef::missionId)
        .Field("stringParam0", &MissionDef::stringParam0)
        .Field("floatParam0", &MissionDef::floatParam0)
        .Field("intParam0", &MissionDef::intParam0, engine::AtLeast(0).Warn())
        .Field("boolParam0", &MissionDef::boolParam0)
        .Field("title", &MissionDef::title)
        // "type" names the asset's class in a data file.
        .Field("missionType", &MissionDef::missionType)
        .Field("rewardType", &MissionDef::rewardType)
        .Field("reward", &MissionDef::reward)
        .Field("requiredUnlockedLevels", &MissionDef::requiredUnlockedLevels);
}

// Compares with intParam0 whatever the missionType is. With a target of 5, a count of 4 is not
// complete, while 5 and 7 both are.
bool MissionDef::IsCompleted() const {
    const GameManager* manager = GameManager::Instance;
    if (!manager || !manager->gameData)
        return false;
    return manager->gameData->GetIntMissionProgress(missionId) >= intParam0;
}

} // namespace Vexa
