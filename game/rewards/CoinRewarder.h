#pragma once

#include <vector>

#include "game/rewards/CoinPack.h"

namespace engine {
class RandomGenerator;
}

namespace Vexa {

// Breaks a kill's coin value into the pieces it drops: a few unit coins always, the rest
// greedily into the largest kinds, and then some large pieces burst again into smaller ones.
class CoinRewarder {
public:
    // Unit coins a kill always shows (when its value reaches that far).
    static constexpr int kUnitPieces = 5;

    // `coinDefs` must outlive the rewarder; null raises std::invalid_argument naming "coinDefs".
    CoinRewarder(int totalValue, const std::vector<CoinDef>* coinDefs);

    int TotalValue() const { return totalValue_; }
    const std::vector<CoinDef>& CoinDefs() const { return *coinDefs_; }

    // The pieces of TotalValue, re-split with draws from `random`. The pack's value equals
    // TotalValue (a negative value counts as 0) whenever the bank has a coin of value 1.
    CoinPack GetCoinsReadyToSpawn(engine::RandomGenerator& random) const;
    // For each kind below `bias`, in list order: as many pieces of it as fit into `total`,
    // continuing with the remainder. Returns what no kind could take.
    static int BreakCoins(int total, CoinPack& pack, int bias, const std::vector<CoinDef>& defs);

private:
    void Resplit(CoinPack& pack, engine::RandomGenerator& random) const;

    int totalValue_;
    const std::vector<CoinDef>* coinDefs_;
};

} // namespace Vexa
