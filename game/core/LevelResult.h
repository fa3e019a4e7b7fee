#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/missions/MissionDesc.h"

namespace Vexa {

struct PlayerItem;

// A first-time reward of a level task as the level's end paid it.
struct MissionRewardPaid {
    std::string task;
    MissionDesc::MissionReward reward = MissionDesc::MissionReward::Gold;
    std::uint32_t amount = 0;
    // The coin effect that shows it: "MISSION_REWARD_GOLD_" or "MISSION_REWARD_DIAMOND_" + task.
    std::string context;
};

// The result of the level being played; a new one at each level start.
struct LevelResult {
    // The coin-boost super card was active at level start.
    bool enableSuperCardCoinBoost = false;
    // Loadouts picked up during the level, each once; items of the game's item database.
    std::vector<const PlayerItem*> pickedItems;
    // Mission task names completed for the first time at this level's end.
    std::vector<std::string> firstTimeMissionCompletes;
    // Coins shown by the in-level counter.
    std::uint32_t coins = 0;
    // From a score-boost wingman.
    float wingmanScoreMulti = 1;
    // What the level's end (and its advert reward) added to the save.
    std::uint32_t goldEarned = 0;
    std::uint32_t diamondsEarned = 0;
    // The first-time rewards of the tasks completed, once paid (they are paid once).
    bool missionRewardsClaimed = false;
    std::vector<MissionRewardPaid> missionRewardsPaid;
    // Task bonuses the end screen has added to the base score so far, and the final score it
    // showed once its count finished.
    int taskBonusPaid = 0;
    std::optional<int> finalScore;
};

} // namespace Vexa
