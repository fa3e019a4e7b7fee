/*
 * Registers the data fields of level tasks and of the slots that group them by difficulty, and
 * looks up a task in a slot by its id.
 */
#include "game/missions/MissionDesc.h"

#include "engine/data/Reflect.h"

namespace Vexa {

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

namespace Vexa {

ENGINE_REFLECT_RECORD(DifficulityMissionSlot, r) {
    r.Field("difficulityID", &DifficulityMissionSlot::difficulityID)
        .Field("missions", &DifficulityMissionSlot::missions);
}

// Walks the list in order, skipping empty references, so with duplicate ids the earlier entry
// wins. The pointer refers to an asset held by the slot's references; the caller does not own it.
const MissionDesc* DifficulityMissionSlot::Find(std::string_view id) const {
    for (const auto& mission : missions)
        if (mission && mission->id == id)
            return mission.get();
    return nullptr;
}

} // namespace Vexa
