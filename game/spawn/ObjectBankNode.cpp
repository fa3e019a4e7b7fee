/*
 * Turns a bank's weights into running shares once, so that each draw is a single forward scan for
 * the first share that reaches the random number.
 */
#include "game/spawn/ObjectBankNode.h"

#include <cmath>

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(ObjectBankNode, r) {
    // A negative weight makes the running shares fall back; the draw still ends somewhere.
    r.Field("gameObject", &ObjectBankNode::gameObject)
        .Field("weight", &ObjectBankNode::weight, engine::AtLeast(0).Warn())
        .Field("normalizedWeight", &ObjectBankNode::normalizedWeight)
        .Field("poolable", &ObjectBankNode::poolable);
}

bool ObjectBankNode::Normalize(std::span<ObjectBankNode> bank) {
    double total = 0;
    for (const ObjectBankNode& node : bank)
        total += node.weight;
    const bool usable = std::isfinite(total) && total > 0;
    double running = 0;
    for (ObjectBankNode& node : bank) {
        // Weights 1, 3 and 4 give the shares 0.125, 0.5 and 1. A draw of 0.3 then stops at the
        // second node, whose slice of the range is as wide as its part of the total.
        running += node.weight;
        node.normalizedWeight = usable ? static_cast<float>(running / total) : 0.0f;
    }
    return usable;
}

const ObjectBankNode* ObjectBankNode::Pick(std::span<const ObjectBankNode> bank, float r,
                                           bool usable) {
    if (bank.empty())
        return nullptr;
    if (usable)
        for (const ObjectBankNode& node : bank)
            if (r <= node.normalizedWeight)
                return &node;
    return &bank.back();
}

} // namespace Vexa
