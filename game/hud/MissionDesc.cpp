/*
 * Maps the data keys of a mission asset to its members; LevelConditionDisplayUI reads the id, the
 * name and the two icons from it.
 */
#include "game/hud/MissionDesc.h"

#include "engine/data/Reflect.h"

namespace Vexa {

// The quoted names are the keys: renaming one here stops existing data from matching it.
ENGINE_REFLECT(MissionDesc, engine::DataAsset, r) {
    r.Field("reward", &MissionDesc::reward)
        .Field("rewardAmount", &MissionDesc::rewardAmount)
        .Field("id", &MissionDesc::id)
        .Field("displayedName", &MissionDesc::displayedName)
        .Field("missionCompletedIcon", &MissionDesc::missionCompletedIcon)
        .Field("missionUncompletedIcon", &MissionDesc::missionUncompletedIcon)
        .Field("valueID", &MissionDesc::valueID)
        .Field("quantity", &MissionDesc::quantity)
        .Field("percent", &MissionDesc::percent)
        .Field("valueType", &MissionDesc::valueType)
        .Field("difficulityID", &MissionDesc::difficulityID);
}

} // namespace Vexa
