#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <box2d/b2_collision.h>

namespace engine {

// A spatial hash of axis-aligned boxes, rebuilt from scratch every physics step.
//
// Projectiles move every step, so any structure that is updated per moved box (a dynamic tree
// re-inserting each one) pays for every shot every step. Rebuilding a hashed uniform grid is
// one counting sort over the boxes: linear, cache friendly and without per-box bookkeeping.
// The cell size follows the boxes (twice their mean extent), boxes spanning many cells are
// kept aside in a short list, and a query that would visit more cells than there are entries
// walks the entries instead. Steady state allocates nothing: every array keeps its capacity.
class BroadGrid {
public:
    // Starts a new build: forgets every box.
    void Clear();
    // Adds box `id` to the build in progress; `bits` (a layer bit) lets queries skip it cheaply.
    void Add(int id, const b2AABB& box, std::uint32_t bits);
    // Sorts the added boxes into cells; queries see them from now on.
    void Build();

    // Calls visit(id) once for every box of the last build that overlaps or touches `box` and
    // whose bits meet `mask`.
    template <class Visit> void Query(const b2AABB& box, std::uint32_t mask, Visit&& visit) const;

    std::size_t size() const { return items_.size(); }
    float cellSize() const { return cellSize_; }

private:
    struct Item {
        b2AABB box;
        int id;
        std::uint32_t bits;
    };
    struct Entry {
        b2AABB box;
        int id;
        std::uint32_t bits;
        int cx, cy;
    };
    struct CellRange {
        int x0, y0, x1, y1;
        long long count() const {
            return static_cast<long long>(x1 - x0 + 1) * static_cast<long long>(y1 - y0 + 1);
        }
    };

    int CellOf(float v) const {
        // Cells far beyond any level share the outermost index instead of overflowing.
        constexpr float kMaxCellIndex = 1 << 29;
        return static_cast<int>(
            std::clamp(std::floor(v * inverseCell_), -kMaxCellIndex, kMaxCellIndex));
    }
    CellRange RangeOf(const b2AABB& box) const {
        return {CellOf(box.lowerBound.x), CellOf(box.lowerBound.y), CellOf(box.upperBound.x),
                CellOf(box.upperBound.y)};
    }
    std::uint32_t Bucket(int cx, int cy) const;
    static bool Touch(const b2AABB& a, const b2AABB& b) {
        return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
               a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
    }

    std::vector<Item> items_;                // every box of the build
    std::vector<Item> large_;                // boxes spanning too many cells for the grid
    std::vector<Entry> entries_;             // by bucket
    std::vector<std::uint32_t> bucketStart_; // bucket b holds entries [start[b], start[b+1])
    std::uint32_t bucketMask_ = 0;
    float cellSize_ = 1;
    float inverseCell_ = 1;
};

template <class Visit>
void BroadGrid::Query(const b2AABB& box, std::uint32_t mask, Visit&& visit) const {
    if (items_.empty())
        return;
    const CellRange range = RangeOf(box);
    if (range.count() > static_cast<long long>(entries_.size())) {
        for (const Item& item : items_)
            if ((item.bits & mask) != 0 && Touch(box, item.box))
                visit(item.id);
        return;
    }
    for (int cy = range.y0; cy <= range.y1; ++cy) {
        for (int cx = range.x0; cx <= range.x1; ++cx) {
            const std::uint32_t b = Bucket(cx, cy);
            for (std::uint32_t e = bucketStart_[b], end = bucketStart_[b + 1]; e < end; ++e) {
                const Entry& entry = entries_[e];
                if ((entry.bits & mask) == 0 || entry.cx != cx || entry.cy != cy ||
                    !Touch(box, entry.box))
                    continue;
                // A pair sharing several cells is reported from the cell holding the lower
                // corner of their common box only.
                const int ox = CellOf(std::max(box.lowerBound.x, entry.box.lowerBound.x));
                const int oy = CellOf(std::max(box.lowerBound.y, entry.box.lowerBound.y));
                if (std::max(ox, range.x0) == cx && std::max(oy, range.y0) == cy)
                    visit(entry.id);
            }
        }
    }
    for (const Item& item : large_)
        if ((item.bits & mask) != 0 && Touch(box, item.box))
            visit(item.id);
}

} // namespace engine
