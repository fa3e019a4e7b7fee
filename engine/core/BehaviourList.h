#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The behaviours that receive one per-phase hook, ordered by (execution order, creation order).
// Removal during iteration leaves a hole; additions during iteration wait until it ends.
class BehaviourList {
public:
    explicit BehaviourList(int slot) : slot_(slot) {}

    void Add(Behaviour* b);
    void Remove(Behaviour* b);
    void BeginIteration();
    void EndIteration();
    std::size_t size() const { return entries_.size(); }
    Behaviour* at(std::size_t i) const { return entries_[i]; }
    std::size_t liveCount() const { return entries_.size() - holes_ + pending_.size(); }

private:
    void Flush();
    void Compact();
    bool TakeHole(Behaviour* b);
    void Reindex(std::size_t from);

    int slot_;
    int iterating_ = 0;
    std::size_t holes_ = 0;
    std::uint32_t layout_ = 0; // changes whenever entries move
    std::vector<Behaviour*> entries_;
    std::vector<Behaviour*> pending_;
};

} // namespace engine
