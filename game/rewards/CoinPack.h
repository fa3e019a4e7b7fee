#pragma once

#include <cstdint>
#include <vector>

#include "game/rewards/CoinBank.h"

namespace Vexa {

// How many pieces of each coin kind a kill drops, kinds in the order they were first added.
class CoinPack {
public:
    struct Entry {
        const CoinDef* def = nullptr;
        int count = 0;
    };

    // Adds `count` pieces of `def` (a kind not seen yet goes to the end).
    void Add(const CoinDef& def, int count);
    // Takes one piece of the kind at `index` away.
    void RemoveOne(std::size_t index) { --entries_[index].count; }
    // Pieces of `def` in the pack (0 when absent).
    int CountOf(const CoinDef& def) const;
    // Σ value × count, wide enough that no pack overflows it.
    std::int64_t TotalValue() const;
    // Every piece, counting each kind's pieces.
    std::int64_t PieceCount() const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace Vexa
