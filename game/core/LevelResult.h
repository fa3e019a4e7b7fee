#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vexa {

struct PlayerItem;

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
};

} // namespace Vexa
