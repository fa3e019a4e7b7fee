#include "engine/core/BehaviourList.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

BehaviourList::Key BehaviourList::KeyOf(const Behaviour* b) {
    return {b->type().executionOrder, b->creationSeq()};
}

void BehaviourList::Add(Behaviour* b) {
    if (b->listIndex_[slot_] != -1)
        return;
    if (iterating_ > 0) {
        b->listIndex_[slot_] = kPendingIndex;
        pending_.push_back(b);
        return;
    }
    Place(b);
}

void BehaviourList::Forget(Behaviour* b) {
    const int index = b->listIndex_[slot_];
    if (index >= 0) {
        entries_[static_cast<std::size_t>(index)] = nullptr;
        keys_[static_cast<std::size_t>(index)].orphan = true;
        ++holes_;
    } else if (index == kPendingIndex) {
        std::erase(pending_, b);
    }
    b->listIndex_[slot_] = -1;
    b->inLists_ = false;
}

void BehaviourList::Evict(Behaviour* b) {
    b->listIndex_[slot_] = -1;
    b->inLists_ = false;
}

void BehaviourList::BeginIteration() {
    // A few holes and dormant entries are cheaper to skip than to squeeze out, and dormant ones
    // keep their places for when they come back.
    if (iterating_++ == 0 && (holes_ + dormant_) * 4 > entries_.size())
        Compact();
}

void BehaviourList::EndIteration(std::size_t dormant) {
    if (--iterating_ > 0)
        return;
    dormant_ = dormant;
    Flush();
}

std::size_t BehaviourList::liveCount() const {
    const auto live = [](const Behaviour* b) { return b && !Quiet(b); };
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), live) +
                                    std::count_if(pending_.begin(), pending_.end(), live));
}

void BehaviourList::Fill(std::size_t at, Behaviour* b) {
    entries_[at] = b;
    b->listIndex_[slot_] = static_cast<int>(at);
    --holes_;
}

void BehaviourList::Place(Behaviour* b) {
    const Key key = KeyOf(b);
    // The first key greater than the new one; when that is index 0, `at - 1` below wraps to a huge
    // value and fails the size test.
    const auto pos = std::upper_bound(keys_.begin(), keys_.end(), key);
    const auto at = static_cast<std::size_t>(pos - keys_.begin());
    // A free hole on either side of its place takes it without breaking the order.
    for (const std::size_t near : {at - 1, at}) {
        if (near < entries_.size() && !entries_[near] && keys_[near].orphan) {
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
        Behaviour* b = entries_[i];
        if (!b)
            continue;
        if (Quiet(b)) {
            Evict(b);
            continue;
        }
        entries_[kept] = b;
        keys_[kept] = keys_[i];
        ++kept;
    }
    entries_.resize(kept);
    keys_.resize(kept);
    holes_ = 0;
    dormant_ = 0;
    Reindex(0);
}

void BehaviourList::Flush() {
    if (pending_.empty())
        return;
    // In order, so that newcomers behind everything else append. Keys are unique (each carries
    // its behaviour's creation number), so a plain sort gives the stable order without the
    // buffer a stable sort allocates.
    std::sort(pending_.begin(), pending_.end(),
              [](const Behaviour* a, const Behaviour* b) { return KeyOf(a) < KeyOf(b); });
    for (Behaviour* b : pending_) {
        b->listIndex_[slot_] = -1;
        Place(b);
    }
    pending_.clear();
}

void BehaviourList::Reindex(std::size_t from) {
    for (std::size_t i = from; i < entries_.size(); ++i)
        if (Behaviour* b = entries_[i])
            b->listIndex_[slot_] = static_cast<int>(i);
}

} // namespace engine
