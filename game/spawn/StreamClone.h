#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"

namespace Vexa {

// A copy of `original` at its world pose at the scene root, whose spawn indicator (added when
// it has none) carries `mark`; null when the copy cannot be made.
engine::GameObject* CloneAtMark(engine::GameObject& original, float mark);

// Calls `pair(leaderPart, copyPart)` for the i-th T of `leader` and its descendants and the i-th
// T of `copy` and its descendants, inactive ones included, as far as both have them.
template <class T, class F>
void PairComponents(const engine::GameObject& leader, const engine::GameObject& copy, F pair) {
    std::vector<T*> leaders;
    std::vector<T*> copies;
    leader.GetComponentsInChildren(leaders, true);
    copy.GetComponentsInChildren(copies, true);
    for (std::size_t i = 0; i < leaders.size() && i < copies.size(); ++i)
        pair(*leaders[i], *copies[i]);
}

} // namespace Vexa
