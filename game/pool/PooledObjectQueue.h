#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// First-in-first-out queue of the free copies of a pool, on a ring buffer: std::deque frees and
// allocates blocks as a steady stream passes through it, while this grows only when the pool does.
class PooledObjectQueue {
public:
    int count() const { return static_cast<int>(count_); }
    bool empty() const { return count_ == 0; }

    void Reserve(std::size_t capacity);
    void Enqueue(engine::Ref<engine::GameObject> object);
    // The oldest entry; the queue must not be empty.
    engine::Ref<engine::GameObject> Dequeue();
    // The entry `index` places from the front.
    const engine::Ref<engine::GameObject>& At(std::size_t index) const {
        return ring_[Wrap(head_ + index)];
    }
    // Whether `object` (by identity, alive or not) is queued.
    bool Contains(const engine::GameObject& object) const;
    void Clear();

private:
    // `position` (below twice the capacity) as an index into the ring: a compare, not a division
    // on every take and give back.
    std::size_t Wrap(std::size_t position) const {
        return position < ring_.size() ? position : position - ring_.size();
    }

    std::vector<engine::Ref<engine::GameObject>> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

} // namespace Vexa
