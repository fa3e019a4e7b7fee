#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/data/DataAsset.h"
#include "engine/log/EnumNames.h"
#include "engine/render/Sprite.h"

namespace Vexa {

// One task of a level at one difficulty as the mission lines show it; `id` is a task name
// ("ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN", "ALL_BOSSCORE").
//
// JSON fields: "reward", "rewardAmount", "id", "displayedName", "missionCompletedIcon",
// "missionUncompletedIcon", "valueID", "quantity", "percent", "valueType", "difficulityID".
class MissionDesc final : public engine::DataAsset {
    ENGINE_OBJECT(MissionDesc)
public:
    enum class MissionReward { Diamond = 0, Gold = 1 };
    enum class ValueType { vtQuantithy = 0, vtPercent = 1 };

    MissionReward reward = MissionReward::Diamond;
    int rewardAmount = 0;
    std::string id;
    std::string displayedName;
    engine::Sprite missionCompletedIcon;
    engine::Sprite missionUncompletedIcon;
    // Descriptive only: nothing in play reads these.
    std::string valueID;
    int quantity = 0;
    float percent = 0;
    ValueType valueType = ValueType::vtQuantithy;
    std::string difficulityID;
};

// The missions of one difficulty of a level; a level keeps one slot per difficulty, indexed by
// difficulty.
//
// JSON fields: "difficulityID", "missions".
struct DifficulityMissionSlot {
    ENGINE_RECORD(DifficulityMissionSlot)
public:
    std::string difficulityID;
    std::vector<engine::Ref<MissionDesc>> missions;

    // The first mission with that task name, or null.
    const MissionDesc* Find(std::string_view id) const;
};

ENGINE_ENUM_NAMES(MissionDesc::MissionReward, Diamond, Gold);
ENGINE_ENUM_NAMES(MissionDesc::ValueType, vtQuantithy, vtPercent);

} // namespace Vexa
