#pragma once

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace Vexa {

// One weighted candidate of a bank of templates (object spawners, kill rewards).
// JSON fields: gameObject, weight, normalizedWeight, poolable.
struct ObjectBankNode {
    ENGINE_RECORD(ObjectBankNode)
public:
    engine::Ref<engine::GameObject> gameObject;
    // Relative chance.
    float weight = 1;
    // Running share of the bank's weight up to and including this node; filled in at start.
    float normalizedWeight = 0;
    // The template has a pool; filled in at start.
    bool poolable = false;

    // Fills in every node's normalizedWeight, in order, so the last reads 1. False (and every
    // share 0) when the weights sum to 0 or less, or are not numbers: no draw can then meet a
    // share, and every draw falls to the last node.
    static bool Normalize(std::span<ObjectBankNode> bank);
    // The first node whose share is at least `r` (in [0, 1]), else the last; null for an empty
    // bank.
    static const ObjectBankNode* Pick(std::span<const ObjectBankNode> bank, float r, bool usable);
};

} // namespace Vexa
