#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/level/LevelInfo.h"
#include "game/loadout/LoadoutSlot.h"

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
    // Levels finished in the run, and those won.
    std::optional<int> levelsPlayed;
    std::optional<int> levelsWon;
    std::optional<int> score;
    std::optional<std::uint32_t> gold;
    std::optional<std::uint32_t> diamonds;
    // Events fired by path followers in the level.
    std::optional<int> pathEvents;
    // Hits the fighter took, its deaths, and the projectiles fired, in the level.
    std::optional<int> hits;
    std::optional<int> deaths;
    std::optional<std::int64_t> shotsFired;
    // The level's enemy total, the clones its streams added to it, and the objects spawners
    // dropped in play.
    std::optional<int> enemyTotal;
    std::optional<int> streamClones;
    std::optional<int> objectsSpawned;
    // Bosses killed in the level (each leaves one core behind), and the cores the fighter took.
    std::optional<int> bossKilled;
    std::optional<int> bossCores;
    // Enemies killed in the level that count as kills.
    std::optional<int> kills;
    // The fighter put into play last and the loadouts assembled onto it in play (those the LDP
    // budget funded, and pickups), slot name and the item id the save record names.
    std::optional<std::string> fighter;
    std::vector<std::pair<std::string, std::string>> loadout;
    // The highest combo level reached in the level.
    std::optional<int> combo;
    // The level's four tasks and whether the run met them, in the order the level's end
    // records them (empty outside a level).
    std::vector<std::pair<std::string, bool>> tasks;
    // Gold and diamonds this run's level end added to the save.
    std::optional<std::uint32_t> goldEarned;
    std::optional<std::uint32_t> diamondsEarned;
    // The daily missions in play and those completed today, by id (known with a save record,
    // in the menus too).
    std::optional<std::vector<std::string>> dailyMissions;
    std::optional<std::vector<std::string>> dailyCompleted;
    // Resurrections used in the level.
    std::optional<int> resurrections;
    // The final score the results page showed once its count finished.
    std::optional<int> finalScore;
    // The first-time task rewards the level's end paid: task, "Gold" or "Diamond", amount.
    struct MissionReward {
        std::string task;
        std::string reward;
        std::uint32_t amount = 0;
    };
    std::vector<MissionReward> missionRewards;

    // Read from the game manager, the level and its statistics as they are now.
    static RunSummary Collect();

    // What the assembler put into play, noted as it builds: the level's end takes the loadouts
    // away before the summary is read.
    // Whether the game service signed in, and the cloud merges taken into the save this run.
    std::optional<bool> signedIn;
    std::optional<int> cloudMerges;

    struct Flown {
        std::optional<std::string> fighter;
        std::vector<std::pair<std::string, std::string>> loadout;
    };
    // A fighter assembled for play; with its loadouts the earlier ones are forgotten.
    static void NoteFlownFighter(std::string_view fighterID, bool withLoadouts);
    static void NoteFlownLoadout(ELoadoutSlot slot, std::string_view itemID);
    static const Flown& flown();
};

} // namespace Vexa
