#include "engine/core/BehaviourList.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

BehaviourList::Key BehaviourList::KeyOf(const Behaviour* b) {
    return {b->type().executionOrder, b->creationSeq()};
}

void BehaviourList::AddSlow(Behaviour* b) {
    if (iterating_ > 0) {
        b->listIndex_[slot_] = kPendingIndex;
        pending_.push_back(b);
        return;
    }
    Place(b);
}

void BehaviourList::RemovePending(Behaviour* b) { std::erase(pending_, b); }

void BehaviourList::Forget(Behaviour* b) {
    Remove(b);
    if (const std::ptrdiff_t hole = OwnHole(b); hole >= 0) {
        entries_[static_cast<std::size_t>(hole)] = nullptr;
        keys_[static_cast<std::size_t>(hole)].orphan = true;
    }
    b->listHole_[slot_] = -1;
}

void BehaviourList::BeginIteration() {
    // A few holes are cheaper to skip than to squeeze out, and they keep their slots reusable.
    if (iterating_++ == 0 && holes_ * 4 > entries_.size()) Compact();
}

void BehaviourList::EndIteration() {
    if (--iterating_ == 0) Flush();
}

void BehaviourList::Place(Behaviour* b) {
    if (TakeOwnHole(b)) return;
    const Key key = KeyOf(b);
    const auto pos = std::upper_bound(keys_.begin(), keys_.end(), key);
    const auto at = static_cast<std::size_t>(pos - keys_.begin());
    // A free hole on either side of its place takes it without breaking the order.
    for (const std::size_t near : {at - 1, at}) {
        if (near < entries_.size() && !Live(entries_[near]) && keys_[near].orphan) {
            keys_[near] = key;
            Fill(near, b);
            return;
        }
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), b);
    keys_.insert(pos, key);
    Reindex(at);
}

void BehaviourList::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!Live(entries_[i])) continue;
        entries_[kept] = entries_[i];
        keys_[kept] = keys_[i];
        ++kept;
    }
    entries_.resize(kept);
    keys_.resize(kept);
    holes_ = 0;
    Reindex(0);
}

void BehaviourList::Flush() {
    if (pending_.empty()) return;
    // In order, so that newcomers behind everything else append.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Behaviour* a, const Behaviour* b) { return KeyOf(a) < KeyOf(b); });
    for (Behaviour* b : pending_) {
        b->listIndex_[slot_] = -1;
        Place(b);
    }
    pending_.clear();
}

void BehaviourList::Reindex(std::size_t from) {
    for (std::size_t i = from; i < entries_.size(); ++i)
        if (Behaviour* b = Live(entries_[i])) b->listIndex_[slot_] = static_cast<int>(i);
}

} // namespace engine
