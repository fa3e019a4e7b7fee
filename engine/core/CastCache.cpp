/*
 * Inserts into an open-addressed hash table with linear probing.
 */
#include "engine/core/CastCache.h"

namespace engine {

void CastOffsets::Remember(const std::type_info* dynamic, std::ptrdiff_t offset) {
    // Growing before the probe keeps empty slots, which end this search and Find's: with 16 slots,
    // the ninth type doubles the table.
    if ((used_ + 1) * 2 > slots_.size())
        Grow();
    std::size_t i = Home(dynamic);
    while (slots_[i].type && slots_[i].type != dynamic)
        i = (i + 1) & (slots_.size() - 1);
    if (!slots_[i].type)
        ++used_;
    slots_[i] = {dynamic, offset};
}

void CastOffsets::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    used_ = 0;
    for (const Slot& slot : old)
        if (slot.type)
            Remember(slot.type, slot.offset);
}

} // namespace engine
