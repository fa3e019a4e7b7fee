/*
 * Reads a range from JSON and samples it; a bare number such as 2 becomes 2..2, which Sample
 * returns without advancing the generator's sequence.
 */
#include "engine/render/FloatRange.h"

#include "engine/core/Random.h"
#include "engine/data/JsonValue.h"

namespace engine {

float FloatRange::Sample(RandomGenerator& random) const {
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
        // The braces end this guard's life before index 1 is pushed below.
        auto at = ctx.Push(std::size_t{0});
        ReadValue(value[0], range.min, ctx);
    }
    {
        auto at = ctx.Push(std::size_t{1});
        ReadValue(value[1], range.max, ctx);
    }
    out = range;
}

} // namespace engine
