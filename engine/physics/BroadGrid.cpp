#include "engine/physics/BroadGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {
// A box covering more cells than this waits in the short list instead.
constexpr long long kMaxCellsPerBox = 16;
constexpr float kMinCellSize = 1e-3f;
} // namespace

void BroadGrid::Clear() {
    items_.clear();
}

void BroadGrid::Add(int id, const b2AABB& box, std::uint32_t bits) {
    items_.push_back({box, id, bits});
}

std::uint32_t BroadGrid::Bucket(int cx, int cy) const {
    const auto h =
        static_cast<std::uint32_t>(cx) * 0x9E3779B1u ^ static_cast<std::uint32_t>(cy) * 0x85EBCA77u;
    return (h ^ (h >> 15)) & bucketMask_;
}

void BroadGrid::Build() {
    large_.clear();
    entries_.clear();
    if (items_.empty()) {
        bucketStart_.assign(2, 0);
        bucketMask_ = 0;
        return;
    }
    // Cells about twice the typical box: a box then covers one to four cells.
    double extent = 0;
    for (const Item& item : items_)
        extent += std::max(item.box.upperBound.x - item.box.lowerBound.x,
                           item.box.upperBound.y - item.box.lowerBound.y);
    const float mean = static_cast<float>(extent / static_cast<double>(items_.size()));
    cellSize_ = std::isfinite(mean) ? std::max(2 * mean, kMinCellSize) : 1.0f;
    inverseCell_ = 1 / cellSize_;

    const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(64, 2 * items_.size()));
    bucketMask_ = static_cast<std::uint32_t>(buckets - 1);
    bucketStart_.assign(buckets + 1, 0);

    std::size_t total = 0;
    for (const Item& item : items_) {
        const CellRange r = RangeOf(item.box);
        if (r.count() > kMaxCellsPerBox) {
            large_.push_back(item);
            continue;
        }
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx)
                ++bucketStart_[Bucket(cx, cy) + 1];
        total += static_cast<std::size_t>(r.count());
    }
    for (std::size_t b = 1; b <= buckets; ++b)
        bucketStart_[b] += bucketStart_[b - 1];
    entries_.resize(total);
    // Fill from each bucket's end backwards, leaving bucketStart_ at the bucket starts.
    for (const Item& item : items_) {
        const CellRange r = RangeOf(item.box);
        if (r.count() > kMaxCellsPerBox)
            continue;
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx)
                entries_[--bucketStart_[Bucket(cx, cy) + 1]] = {item.box, item.id, item.bits, cx,
                                                                cy};
    }
    // Each bucketStart_[b + 1] now holds the start of bucket b; shift them back into place.
    for (std::size_t b = 0; b < buckets; ++b)
        bucketStart_[b] = bucketStart_[b + 1];
    bucketStart_[buckets] = static_cast<std::uint32_t>(total);
}

} // namespace engine
