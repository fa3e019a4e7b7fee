#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
    // Enemies killed in the level.
    std::optional<int> kills;
    // The first player's fighter and what its last spawn installed, slot by slot.
    std::optional<std::string> fighter;
    std::vector<std::pair<std::string, std::string>> loadout;

    // Read from the game manager, the level and its statistics as they are now.
    static RunSummary Collect();
};

} // namespace Vexa
