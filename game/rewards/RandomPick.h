#pragma once

#include <span>

namespace Vexa {

// A weighted pick: `r` is a uniform draw in [0, 1] scaled to the sum of the positive weights;
// the first item whose running sum reaches it wins. Items weighing 0 or less never win; a
// rounding miss at the top takes the last positive item. Null when nothing weighs anything.
template <class T, class WeightFn>
const T* RandomPick(std::span<const T> items, WeightFn&& weight, float r) {
    double sum = 0;
    for (const T& item : items)
        if (const double w = weight(item); w > 0)
            sum += w;
    if (!(sum > 0))
        return nullptr;
    const double target = static_cast<double>(r) * sum;
    double running = 0;
    const T* lastPositive = nullptr;
    for (const T& item : items) {
        const double w = weight(item);
        if (!(w > 0))
            continue;
        running += w;
        lastPositive = &item;
        if (running >= target)
            return &item;
    }
    return lastPositive;
}

} // namespace Vexa
