#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/level/LevelInfo.h"

namespace Vexa {

// Where a run stands, for the program's summary line; unknown values stay empty.
struct RunSummary {
    std::optional<std::string> level;
    std::optional<float> progress;
    std::optional<float> height;
    // Progress made while delay objects lived; the level's end moved up by as much.
    std::optional<float> delayedProgress;
    // Where the key objects stopped the progress and where it went on.
    std::vector<LevelInfo::ProgressHold> holds;
    std::optional<bool> won;
    std::optional<int> score;
    std::optional<std::uint32_t> gold;
    std::optional<std::uint32_t> diamonds;
    // Events fired by path followers in the level.
    std::optional<int> pathEvents;
    // Hits the fighter took, its deaths, and the projectiles fired, in the level.
    std::optional<int> hits;
    std::optional<int> deaths;
    std::optional<std::int64_t> shotsFired;
    // Enemies killed in the level that count as kills.
    std::optional<int> kills;
    // The first player's fighter and the loadouts installed on it now: slot name → the item id
    // the save record names (a fighter variant's design).
    std::optional<std::string> fighter;
    std::optional<std::map<std::string, std::string>> loadout;

    // Read from the game manager, the level and its statistics as they are now.
    static RunSummary Collect();
};

} // namespace Vexa
