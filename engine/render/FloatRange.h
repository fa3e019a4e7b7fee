#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct FieldBound;
class LoadContext;
class RandomGenerator;

// A value drawn between two constants (inclusive) each time it is sampled; equal ends give a
// constant without drawing. JSON: a number, or [min, max].
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float constant) : min(constant), max(constant) {}
    constexpr FloatRange(float min, float max) : min(min), max(max) {}

    float Sample(RandomGenerator& random) const;
    friend bool operator==(const FloatRange&, const FloatRange&) = default;
};

void ReadValue(const nlohmann::json& value, FloatRange& out, LoadContext& ctx);
// Both ends; a range written as [min, max] is reported at the offending end.
void CheckBoundValue(const FloatRange& value, const FieldBound& bound, LoadContext& ctx);

} // namespace engine
