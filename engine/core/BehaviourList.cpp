#include "engine/core/BehaviourList.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

namespace {
constexpr int kPendingIndex = -2;

bool RunsBefore(const Behaviour* a, const Behaviour* b) {
    const int oa = a->type().executionOrder, ob = b->type().executionOrder;
    if (oa != ob) return oa < ob;
    return a->creationSeq() < b->creationSeq();
}
} // namespace

void BehaviourList::Add(Behaviour* b) {
    int& index = b->listIndex_[slot_];
    if (index != -1) return;
    if (iterating_ > 0) {
        index = kPendingIndex;
        pending_.push_back(b);
        return;
    }
    if (holes_ > 0) Flush();
    // The common case (newest behaviour, highest order) appends without moving anything.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), b, RunsBefore);
    const std::size_t at = static_cast<std::size_t>(pos - entries_.begin());
    entries_.insert(pos, b);
    Reindex(at);
}

void BehaviourList::Remove(Behaviour* b) {
    int& index = b->listIndex_[slot_];
    if (index == kPendingIndex) {
        std::erase(pending_, b);
    } else if (index >= 0) {
        entries_[static_cast<std::size_t>(index)] = nullptr;
        ++holes_; // compacted before the next iteration or insertion
    }
    index = -1;
}

void BehaviourList::BeginIteration() {
    if (iterating_++ == 0 && holes_ > 0) Flush();
}

void BehaviourList::EndIteration() {
    if (--iterating_ == 0) Flush();
}

void BehaviourList::Flush() {
    if (holes_ > 0) {
        std::erase(entries_, nullptr);
        holes_ = 0;
        Reindex(0);
    }
    if (!pending_.empty()) {
        std::stable_sort(pending_.begin(), pending_.end(), RunsBefore);
        const std::size_t mid = entries_.size();
        entries_.insert(entries_.end(), pending_.begin(), pending_.end());
        pending_.clear();
        std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(mid),
                           entries_.end(), RunsBefore);
        Reindex(0);
    }
}

void BehaviourList::Reindex(std::size_t from) {
    for (std::size_t i = from; i < entries_.size(); ++i)
        entries_[i]->listIndex_[slot_] = static_cast<int>(i);
}

} // namespace engine
