/*
 * Samples, loads and checks a range of floats, treating equal ends as a constant throughout.
 */
#include "engine/render/FloatRange.h"

#include "engine/core/Random.h"
#include "engine/data/FieldBound.h"
#include "engine/data/JsonValue.h"

namespace engine {

float FloatRange::Sample(RandomGenerator& random) const {
    // Equal ends use up no random number, so widening a constant into a range shifts what later
    // draws get from the same generator.
    return min == max ? min : random.Range(min, max);
}

void ReadValue(const nlohmann::json& value, FloatRange& out, LoadContext& ctx) {
    if (value.is_number()) {
        float constant = 0.0f;
        ReadValue(value, constant, ctx);
        out = FloatRange(constant);
        return;
    }
    detail::ExpectArraySize(value, 2, 2, "numbers", ctx);
    FloatRange range;
    {
        auto at = ctx.Push(std::size_t{0});
        ReadValue(value[0], range.min, ctx);
    }
    {
        auto at = ctx.Push(std::size_t{1});
        ReadValue(value[1], range.max, ctx);
    }
    // Written only after both ends are read, so an exception on the way leaves the old range.
    out = range;
}

void CheckBoundValue(const FloatRange& value, const FieldBound& bound, LoadContext& ctx) {
    if (value.min == value.max) {
        CheckBound(value.min, bound, ctx);
        return;
    }
    const float ends[] = {value.min, value.max};
    for (std::size_t i = 0; i < 2; ++i) {
        auto at = ctx.Push(i);
        CheckBound(ends[i], bound, ctx);
    }
}

} // namespace engine
