#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/data/DataAsset.h"
#include "engine/log/EnumNames.h"

namespace Vexa {

class LevelDesc;

// One daily mission: the progress counter it watches, its target and what the window shows.
//
// JSON fields: "inLevel", "levelDifficultyBias", "missionId", "stringParam0", "floatParam0",
// "intParam0", "boolParam0", "title", "missionType", "rewardType", "reward",
// "requiredUnlockedLevels".
class MissionDef final : public engine::DataAsset {
    ENGINE_OBJECT(MissionDef)
public:
    // How the window shows the progress.
    enum class Types { dmt_int = 0, dmt_float = 1, dmt_bool = 2 };
    // The icon shown with the reward.
    enum class RewardTypes { diamond = 0, coin = 1 };

    // Progress counts only inside a level, at a high enough difficulty.
    bool inLevel = false;
    // How far below the level's highest opened difficulty the player may play and still count.
    int levelDifficultyBias = 0;
    // The progress counter's name ("revive", "useBomb", "kill" + a kill category, ...).
    std::string missionId;
    // Not read.
    std::string stringParam0;
    float floatParam0 = 0;
    bool boolParam0 = false;
    // The target count.
    int intParam0 = 0;
    std::string title;
    // The design's `type`; every object's type() is its class.
    Types missionType = Types::dmt_int;
    RewardTypes rewardType = RewardTypes::coin;
    // Shown only: nothing pays it.
    std::uint32_t reward = 0;
    // The mission is drawn only while every one of these levels is unlocked.
    std::vector<engine::Ref<LevelDesc>> requiredUnlockedLevels;

    // The counter has reached the target (a target of 0 is reached at once); false without a
    // game manager or save record.
    bool IsCompleted() const;
};

ENGINE_ENUM_NAMES(MissionDef::Types, dmt_int, dmt_float, dmt_bool);
ENGINE_ENUM_NAMES(MissionDef::RewardTypes, diamond, coin);

} // namespace Vexa
