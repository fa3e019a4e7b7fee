/*
 * Keeps one process-wide record of counters for the level in play and turns it into task results
 * and a score. The static methods all work on the single object behind Instance(); Tasks() and
 * FinalScore() only read it. Clear() has to run before the wingman and boss core totals are filled
 * in, because it zeroes them, while the enemy total survives it.
 */
#include "game/level/LevelStatistics.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/log/Log.h"
#include "game/core/Currency.h"
#include "game/core/GameManager.h"

namespace Vexa {

LevelStatistics& LevelStatistics::Instance() {
    static LevelStatistics instance;
    return instance;
}

void LevelStatistics::Clear() {
    LevelStatistics& s = Instance();
    s.enemySpawned = 0;
    s.enemyKilled = 0;
    s.playerHurted = false;
    s.totalBossCore = 0;
    s.baseScore = 0;
    s.bossCoreSpawned = 0;
    s.wingmanSaved = 0;
    s.bossCoreKilled = 0;
    // With this total and wingmanSaved both at 0, Tasks() reads the wingman task as met (0 >= 0)
    // until SetTotalWingmanCount() runs.
    s.totalWingmanCount = 0;
    s.stars = 0;
    s.diamonds = 0;
    s.pathEventsFired = 0;
    s.playerHits = 0;
    s.playerDeaths = 0;
    s.shotsFired = 0;
    s.streamClones = 0;
    s.objectsSpawned = 0;
    s.highestComboLevel = 0;
}

void LevelStatistics::AddEnemyAlive() {
    ++Instance().onScreenEnemyCount;
}
// There is no floor at zero: the count is right only when each call pairs with an AddEnemyAlive(),
// and a mismatch outlives Clear().
void LevelStatistics::RemoveEnemyAlive() {
    --Instance().onScreenEnemyCount;
}
void LevelStatistics::AddEnemySpawned() {
    ++Instance().enemySpawned;
}
void LevelStatistics::AddEnemyKilled() {
    ++Instance().enemyKilled;
}
void LevelStatistics::SetTotalEnemyCount(int count) {
    Instance().totalEnemyCount = count;
}
void LevelStatistics::SetTotalWingmanCount(int count) {
    Instance().totalWingmanCount = count;
}

void LevelStatistics::AddBasicScore(int score) {
    Instance().baseScore += score;
    // No method of this class lowers the flag again, so whoever consumes it has to.
    Instance().justAddScore = true;
}

void LevelStatistics::AddWingmanSaved() {
    ++Instance().wingmanSaved;
}
void LevelStatistics::PlayerHurted() {
    Instance().playerHurted = true;
}
void LevelStatistics::AddPathEventFired() {
    ++Instance().pathEventsFired;
}
void LevelStatistics::AddStreamClone() {
    ++Instance().streamClones;
}
void LevelStatistics::AddObjectSpawned() {
    ++Instance().objectsSpawned;
}
void LevelStatistics::AddBossCoreSpawned() {
    ++Instance().bossCoreSpawned;
}
void LevelStatistics::AddBossCoreKilled() {
    ++Instance().bossCoreKilled;
}

void LevelStatistics::AddStars(std::uint32_t amount) {
    LevelStatistics& s = Instance();
    // Logged before the add, so the second number is the old total.
    engine::Log::Info("[stat] add star {0}, {1}", amount, s.stars);
    s.stars = SaturatingAdd(s.stars, amount);
}

void LevelStatistics::AddDiamonds(std::uint32_t amount) {
    LevelStatistics& s = Instance();
    engine::Log::Info("[stat] add diamond  {0}, {1}", amount, s.diamonds);
    s.diamonds = SaturatingAdd(s.diamonds, amount);
}

void LevelStatistics::NoteComboLevel(int level) {
    LevelStatistics& s = Instance();
    s.highestComboLevel = std::max(s.highestComboLevel, level);
}

std::array<LevelStatistics::TaskOutcome, 4> LevelStatistics::Tasks() {
    const LevelStatistics& s = Instance();
    return {{{GameManager::kAllEnemy, s.enemyKilled >= s.totalEnemyCount},
             {GameManager::kUntouched, !s.playerHurted},
             {GameManager::kAllWingman, s.wingmanSaved >= s.totalWingmanCount},
             {GameManager::kAllBossCore, s.bossCoreKilled >= s.totalBossCore}}};
}

// With a base of 2500, multiplier 2 and three tasks met, an ended level gives (2500 + 3000) * 2 =
// 11000 and one not ended gives 5000. The tasks are judged from the counters at the moment of the
// call.
int LevelStatistics::FinalScore(int multiplier, bool ended) {
    // Widened before the bonuses are added, so a base score near the int limit cannot overflow
    // here.
    std::int64_t score = Instance().baseScore;
    if (ended)
        for (const TaskOutcome& outcome : Tasks())
            score += outcome.met ? kTaskBonus : 0;
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    // Both factors fit in an int, so their product fits in 64 bits.
    return static_cast<int>(std::clamp(score * multiplier, kMin, kMax));
}

} // namespace Vexa
