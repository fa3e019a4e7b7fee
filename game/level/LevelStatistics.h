#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Vexa {

// What happened in the level being played: kills out of the level's total, wingmen rescued,
// boss cores taken, whether the player was hurt, coins and diamonds picked, the base score.
// One shared record for the whole run, cleared at each level start.
class LevelStatistics {
public:
    int enemySpawned = 0;
    int enemyKilled = 0;
    bool playerHurted = false;
    int totalBossCore = 0;
    // Boss cores left behind by killed bosses (counted by the cores as they appear).
    int bossCoreSpawned = 0;
    int bossCoreKilled = 0;
    int wingmanSaved = 0;
    int totalEnemyCount = 0;
    int totalWingmanCount = 0;
    // Coins picked in the level.
    std::uint32_t stars = 0;
    std::uint32_t diamonds = 0;
    int baseScore = 0;
    int onScreenEnemyCount = 0;
    bool justAddScore = false;
    // Events fired by path followers passing path points.
    int pathEventsFired = 0;
    // Hits that lowered the fighter's hit points, the fighter's deaths, and the projectiles
    // every weapon fired, in the level (for the run summary).
    int playerHits = 0;
    int playerDeaths = 0;
    std::int64_t shotsFired = 0;
    // Clones the multiple spawners made when the level loaded, and objects the object spawners
    // and random spawners dropped in play (for the run summary).
    int streamClones = 0;
    int objectsSpawned = 0;
    // The highest combo level reached in the level (the combo itself is dropped at each start).
    int highestComboLevel = 0;

    // One of the level's four tasks and whether the counters meet it now.
    struct TaskOutcome {
        std::string_view task;
        bool met = false;
    };
    // Points the end screen adds to the base score for each task met in the run.
    static constexpr int kTaskBonus = 1000;

    static LevelStatistics& Instance();

    // Zeroes the per-level counters. The enemy total (set by the next load), the on-screen
    // count and the score flag stay.
    static void Clear();
    static void AddEnemyAlive();
    static void RemoveEnemyAlive();
    static void AddEnemySpawned();
    static void AddEnemyKilled();
    static void SetTotalEnemyCount(int count);
    static void SetTotalWingmanCount(int count);
    static void AddBasicScore(int score);
    static void AddWingmanSaved();
    static void PlayerHurted();
    static void AddBossCoreSpawned();
    static void AddBossCoreKilled();
    static void AddPathEventFired();
    static void AddStreamClone();
    static void AddObjectSpawned();
    // Both saturate at the largest value instead of wrapping.
    static void AddStars(std::uint32_t amount);
    static void AddDiamonds(std::uint32_t amount);
    // Keeps the highest combo level seen.
    static void NoteComboLevel(int level);

    // The four tasks in the order the level's end records them: every enemy killed, never hurt,
    // every wingman saved, every boss core taken. A level without enemies, wingmen or cores
    // meets the matching task.
    static std::array<TaskOutcome, 4> Tasks();
    // The level's score: the base score, plus the task bonus for each task met when the level
    // has ended, times `multiplier`; saturates instead of overflowing.
    static int FinalScore(int multiplier, bool ended);
};

} // namespace Vexa
