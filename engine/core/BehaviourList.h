#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// The behaviours that receive one per-phase hook, ordered by (execution order, creation order).
// Removal leaves a hole that keeps the sort key of the behaviour that left, so the order holds
// across holes. A switched-off behaviour coming back takes its own hole in O(1) (pooled copies
// switch on and off all the time); the hole of a destroyed one goes to a newcomer whose place is
// next to it, instead of moving the entries behind. Additions during iteration wait until it
// ends; holes are squeezed out before an iteration once they are a quarter.
class BehaviourList {
public:
    explicit BehaviourList(int slot) : slot_(slot) {}

    // Inline: activation adds and removes every behaviour of a pooled copy, every time.
    void Add(Behaviour* b);
    void Remove(Behaviour* b);
    // For good (destruction): its hole, if any, is free for others.
    void Forget(Behaviour* b);
    void BeginIteration();
    void EndIteration();
    std::size_t size() const { return entries_.size(); }
    // Null for a hole.
    Behaviour* at(std::size_t i) const { return Live(entries_[i]); }
    std::size_t liveCount() const { return entries_.size() - holes_ + pending_.size(); }

private:
    struct Key {
        int order;
        std::uint64_t seq;
        bool orphan = false; // a hole whose behaviour was destroyed; not part of the order
        friend bool operator<(const Key& a, const Key& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        }
    };
    static constexpr int kPendingIndex = -2;
    // A hole holds the address of the behaviour that left it with the low bit set, so that the
    // one coming back knows its own hole by one compare, without reading the sort keys; an
    // orphan's hole is null.
    static Behaviour* HoleOf(const Behaviour* b) {
        return reinterpret_cast<Behaviour*>(reinterpret_cast<std::uintptr_t>(b) | 1);
    }
    static Behaviour* Live(Behaviour* entry) {
        return reinterpret_cast<std::uintptr_t>(entry) & 1 ? nullptr : entry;
    }
    static Key KeyOf(const Behaviour* b);
    // The index of the hole `b` left, or -1 when that slot is gone or taken.
    std::ptrdiff_t OwnHole(const Behaviour* b) const;

    bool TakeOwnHole(Behaviour* b);
    void AddSlow(Behaviour* b);
    void RemovePending(Behaviour* b);
    void Place(Behaviour* b);
    void Fill(std::size_t at, Behaviour* b);
    void Flush();
    void Compact();
    void Reindex(std::size_t from);

    int slot_;
    int iterating_ = 0;
    std::size_t holes_ = 0;
    std::vector<Behaviour*> entries_; // a hole: null or tagged (HoleOf)
    std::vector<Key> keys_;           // parallel to entries_, sorted; holes keep theirs
    std::vector<Behaviour*> pending_;
};

inline std::ptrdiff_t BehaviourList::OwnHole(const Behaviour* b) const {
    // Only Remove tags a hole, and a destroyed behaviour's hole is untagged (Forget), so a hole
    // with its tag is the one it left.
    const auto hole = static_cast<std::size_t>(b->listHole_[slot_]);
    if (hole >= entries_.size() || entries_[hole] != HoleOf(b)) return -1;
    return static_cast<std::ptrdiff_t>(hole);
}

inline bool BehaviourList::TakeOwnHole(Behaviour* b) {
    const std::ptrdiff_t hole = OwnHole(b);
    if (hole < 0) return false;
    Fill(static_cast<std::size_t>(hole), b);
    return true;
}

inline void BehaviourList::Add(Behaviour* b) {
    if (b->listIndex_[slot_] != -1) return;
    if (iterating_ > 0 || !TakeOwnHole(b)) AddSlow(b);
}

inline void BehaviourList::Remove(Behaviour* b) {
    int& index = b->listIndex_[slot_];
    if (index >= 0) {
        entries_[static_cast<std::size_t>(index)] = HoleOf(b);
        ++holes_;
        b->listHole_[slot_] = index;
    } else if (index == kPendingIndex) {
        RemovePending(b);
    }
    index = -1;
}

inline void BehaviourList::Fill(std::size_t at, Behaviour* b) {
    entries_[at] = b;
    b->listIndex_[slot_] = static_cast<int>(at);
    --holes_;
}

} // namespace engine
