#pragma once

#include <memory>

#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"

namespace Vexa {

class EnemyBase;

// The combo of unbroken kills. One shared instance, made on first use and dropped at each
// level start, so every level starts a fresh combo.
class Combo final : public engine::DataAsset {
    ENGINE_OBJECT(Combo)
public:
    int comboLevel = 0;
    // Kills counted towards the next level.
    int currentComboKilled = 0;
    // Extra kills needed for the next level.
    int currentComboAddition = 0;

    static Combo& Instance();
    // Drops the shared instance; the next access makes a new one.
    static void Reset();
    // Whether a shared instance exists now (tests, read-outs).
    static bool exists();

    // A kill of an enemy that counts kills: one more towards the next level, which needs
    // GameManager::comboLevelUpBase + currentComboAddition kills. Returns the level.
    int OnEnemyGotKilled(const EnemyBase& enemy);
    // A counted enemy got away: the combo resets and the miss notice shows, counting the misses
    // of one 2.5 s window ("X2", "X3"). Returns the level.
    int OnEnemyMissed(const EnemyBase& enemy);

    int GetLevel() const { return comboLevel; }
    int IncreaseLevelBy(int x);
    // Never below 0.
    int DecreaseLevelBy(int x);
    // Level and addition to 0.
    int ResetLevel();
    // trunc(float(score × (level + 1)) × GameManager::comboScoreFactor); factor 1 without a
    // game manager.
    int CalcScore(int score) const;
};

} // namespace Vexa
