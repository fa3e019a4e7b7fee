#include "game/rewards/CoinRewarder.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Random.h"

namespace Vexa {

namespace {

// No kind is worth this much; the first break may use every kind.
constexpr int kNoBias = 100000;

const CoinDef* UnitCoin(const std::vector<CoinDef>& defs) {
    for (const CoinDef& def : defs)
        if (def.value == 1)
            return &def;
    return nullptr;
}

} // namespace

CoinRewarder::CoinRewarder(int totalValue, const std::vector<CoinDef>* coinDefs)
    : totalValue_(totalValue), coinDefs_(coinDefs) {
    if (!coinDefs)
        throw std::invalid_argument("coinDefs");
}

int CoinRewarder::BreakCoins(int total, CoinPack& pack, int bias,
                             const std::vector<CoinDef>& defs) {
    for (const CoinDef& def : defs) {
        // A kind worth nothing (or less) takes nothing and must not divide.
        if (def.value >= bias || def.value <= 0)
            continue;
        pack.Add(def, total / def.value);
        total %= def.value;
    }
    return total;
}

CoinPack CoinRewarder::GetCoinsReadyToSpawn(engine::RandomGenerator& random) const {
    CoinPack pack;
    int rest = std::max(totalValue_, 0);
    if (const CoinDef* unit = UnitCoin(*coinDefs_)) {
        const int units = std::min(kUnitPieces, rest);
        pack.Add(*unit, units);
        rest -= units;
    }
    // A bank without a unit coin drops the remainder it cannot break (the caller warns).
    BreakCoins(rest, pack, kNoBias, *coinDefs_);
    Resplit(pack, random);
    return pack;
}

void CoinRewarder::Resplit(CoinPack& pack, engine::RandomGenerator& random) const {
    // Kinds first added while bursting are not walked.
    const std::size_t kinds = pack.entries().size();
    for (std::size_t k = 0; k < kinds; ++k) {
        const CoinDef& def = *pack.entries()[k].def;
        // No draw can burst a kind without a chance; a huge value must not walk every piece.
        if (!(def.resplitChance > 0))
            continue;
        int piece = 0;
        while (piece < pack.entries()[k].count) {
            if (!(def.resplitChance > random.value())) {
                ++piece;
                continue;
            }
            if (def.value < 2)
                break;
            // This piece becomes smaller ones; the next piece takes its place in the walk.
            pack.RemoveOne(k);
            BreakCoins(def.value, pack, def.value, *coinDefs_);
        }
    }
}

} // namespace Vexa
