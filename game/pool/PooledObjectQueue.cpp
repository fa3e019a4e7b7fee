#include "game/pool/PooledObjectQueue.h"

#include <algorithm>

namespace Vexa {

void PooledObjectQueue::Reserve(std::size_t capacity) {
    if (capacity <= ring_.size())
        return;
    // Copied in queue order from slot 0, because wrapped positions would be wrong under the new
    // size.
    std::vector<engine::Ref<engine::GameObject>> grown(capacity);
    for (std::size_t i = 0; i < count_; ++i)
        grown[i] = At(i);
    ring_ = std::move(grown);
    head_ = 0;
}

void PooledObjectQueue::Enqueue(engine::Ref<engine::GameObject> object) {
    if (count_ == ring_.size())
        Reserve(std::max<std::size_t>(8, ring_.size() * 2));
    ring_[Wrap(head_ + count_)] = object;
    ++count_;
}

engine::Ref<engine::GameObject> PooledObjectQueue::Dequeue() {
    engine::Ref<engine::GameObject> front = ring_[head_];
    ring_[head_] = nullptr;
    head_ = Wrap(head_ + 1);
    --count_;
    return front;
}

bool PooledObjectQueue::Contains(const engine::GameObject& object) const {
    const engine::ObjectId id = object.instanceId();
    for (std::size_t i = 0; i < count_; ++i)
        if (At(i).id() == id)
            return true;
    return false;
}

void PooledObjectQueue::Clear() {
    for (std::size_t i = 0; i < count_; ++i)
        ring_[Wrap(head_ + i)] = nullptr;
    head_ = 0;
    count_ = 0;
}

} // namespace Vexa
