#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// The behaviours that receive one per-phase hook, ordered by (execution order, creation order).
// A behaviour that goes quiet (switched off, or its object deactivated) keeps its entry, dormant:
// iterations skip it, and coming back costs the list nothing (pooled copies switch on and off all
// the time). A destroyed behaviour leaves a hole that keeps its sort key, so the order holds
// across holes, and a newcomer whose place is next to it takes it instead of moving the entries
// behind. Additions during iteration wait until it ends. Before an iteration, holes and dormant
// entries are squeezed out once they are a quarter of the list; a squeezed-out behaviour that
// comes back is placed in order again.
class BehaviourList {
public:
    explicit BehaviourList(int slot) : slot_(slot) {}

    // Puts `b` in its place (during an iteration: once it ends). Nothing if it has an entry.
    void Add(Behaviour* b);
    // For good (destruction): its entry becomes a hole, free for others.
    void Forget(Behaviour* b);
    void BeginIteration();
    // `dormant`: the quiet entries the iteration met, counted for the next clean-up.
    void EndIteration(std::size_t dormant);
    std::size_t size() const { return entries_.size(); }
    // Null for a hole; a dormant behaviour is returned (the caller knows whether it is live).
    Behaviour* at(std::size_t i) const { return entries_[i]; }
    // The live behaviours in the list and waiting to join it (a count, for diagnostics).
    std::size_t liveCount() const;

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
    static Key KeyOf(const Behaviour* b);
    static bool Quiet(const Behaviour* b) { return !b->live_; }

    void Place(Behaviour* b);
    void Fill(std::size_t at, Behaviour* b);
    void Flush();
    void Compact();
    void Reindex(std::size_t from);
    void Evict(Behaviour* b);

    int slot_;
    int iterating_ = 0;
    std::size_t holes_ = 0;
    std::size_t dormant_ = 0;         // as the last iteration found them
    std::vector<Behaviour*> entries_; // null: a hole
    std::vector<Key> keys_;           // parallel to entries_, sorted; holes keep theirs
    std::vector<Behaviour*> pending_;
};

} // namespace engine
