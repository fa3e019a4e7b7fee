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
    // Back into the slot it left, when nothing has moved since: sorted order still holds there.
    // Pooled objects switch on and off all the time; this keeps that O(1).
    if (TakeHole(b)) return;
    if (holes_ > 0) Compact();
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
        b->listHole_[slot_] = index;
        b->listHoleLayout_[slot_] = layout_;
    }
    index = -1;
}

void BehaviourList::BeginIteration() {
    // A few holes are cheaper to skip than to squeeze out, and they keep their slots reusable.
    if (iterating_++ == 0 && holes_ * 4 > entries_.size()) Compact();
}

void BehaviourList::EndIteration() {
    if (--iterating_ == 0) Flush();
}

bool BehaviourList::TakeHole(Behaviour* b) {
    const int hole = b->listHole_[slot_];
    if (hole < 0 || b->listHoleLayout_[slot_] != layout_ ||
        static_cast<std::size_t>(hole) >= entries_.size() ||
        entries_[static_cast<std::size_t>(hole)])
        return false;
    entries_[static_cast<std::size_t>(hole)] = b;
    b->listIndex_[slot_] = hole;
    --holes_;
    return true;
}

void BehaviourList::Compact() {
    std::erase(entries_, nullptr);
    holes_ = 0;
    Reindex(0);
}

void BehaviourList::Flush() {
    for (Behaviour*& b : pending_)
        if (TakeHole(b)) b = nullptr;
    std::erase(pending_, nullptr);
    if (pending_.empty()) return;
    if (holes_ > 0) Compact();
    for (Behaviour* b : pending_) b->listIndex_[slot_] = -1;
    std::stable_sort(pending_.begin(), pending_.end(), RunsBefore);
    const std::size_t mid = entries_.size();
    entries_.insert(entries_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(mid),
                       entries_.end(), RunsBefore);
    Reindex(0);
}

void BehaviourList::Reindex(std::size_t from) {
    ++layout_; // indices moved: remembered holes no longer mark a place in the order
    for (std::size_t i = from; i < entries_.size(); ++i)
        entries_[i]->listIndex_[slot_] = static_cast<int>(i);
}

} // namespace engine
