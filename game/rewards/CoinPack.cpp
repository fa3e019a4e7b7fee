/*
 * Tallies coin pieces per kind in a list that is searched linearly. A kind is identified by the
 * address of its CoinDef, so the definitions must stay alive and unmoved while a pack refers to
 * them.
 */
#include "game/rewards/CoinPack.h"

#include <algorithm>

namespace Vexa {

void CoinPack::Add(const CoinDef& def, int count) {
    if (count <= 0)
        return;
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.def == &def; });
    if (it == entries_.end())
        entries_.push_back({&def, count});
    else
        it->count += count;
}

int CoinPack::CountOf(const CoinDef& def) const {
    for (const Entry& e : entries_)
        if (e.def == &def)
            return e.count;
    return 0;
}

std::int64_t CoinPack::TotalValue() const {
    std::int64_t total = 0;
    // Widened before multiplying: 100000 pieces worth 100000 each make 10000000000, beyond a
    // 32-bit int.
    for (const Entry& e : entries_)
        total += static_cast<std::int64_t>(e.def->value) * e.count;
    return total;
}

std::int64_t CoinPack::PieceCount() const {
    std::int64_t total = 0;
    for (const Entry& e : entries_)
        total += e.count;
    return total;
}

} // namespace Vexa
