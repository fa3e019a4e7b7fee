#pragma once

// Bounds declared with a field's registration, for values that cannot be right (a negative
// radius, a divisor of 0):
//
//   r.Field("radius", &Orbit::radius, engine::AtLeast(0).Warn())
//    .Field("ratio", &Fitter::ratio, engine::Above(0));
//
// A value read from data outside its bound is reported with the file and the JSON pointer: as
// a load error when the code cannot work with it, as a logged warning (`Warn()`) when the game
// can go on with it. Values set by code are not checked.

#include <concepts>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/LoadContext.h"

namespace engine {

struct FieldBound {
    enum class Lower { Inclusive, Exclusive };

    double min = 0;
    Lower lower = Lower::Inclusive;
    std::optional<double> max; // inclusive
    bool warnOnly = false;

    // The same bound, reported as a warning: the game goes on with the value.
    constexpr FieldBound Warn() const {
        FieldBound b = *this;
        b.warnOnly = true;
        return b;
    }
    bool Admits(double value) const;
};

// value >= min.
constexpr FieldBound AtLeast(double min) {
    return {min, FieldBound::Lower::Inclusive, {}, false};
}
// value > min.
constexpr FieldBound Above(double min) {
    return {min, FieldBound::Lower::Exclusive, {}, false};
}
// min <= value <= max.
constexpr FieldBound InRange(double min, double max) {
    return {min, FieldBound::Lower::Inclusive, max, false};
}

// Reports `value` at the context's place when `bound` does not admit it: throws DataError
// ("<file>: <pointer>: must be above 0, got 0"), or logs that line as a warning. The float
// form shows the value as it was written (-0.1, not -0.10000000149011612).
void CheckBound(double value, const FieldBound& bound, LoadContext& ctx);
void CheckBound(float value, const FieldBound& bound, LoadContext& ctx);

// --- CheckBoundValue: the numbers a bounded field's value holds ------------------------------
// Found by overload resolution like ReadValue; a type of another namespace that a bound can
// apply to adds its own CheckBoundValue next to it.

template <class N>
requires(std::is_arithmetic_v<N> &&
         !std::same_as<N, bool>) void CheckBoundValue(N value, const FieldBound& bound,
                                                      LoadContext& ctx);
// Each component.
template <glm::length_t L, class T, glm::qualifier Q>
void CheckBoundValue(const glm::vec<L, T, Q>& value, const FieldBound& bound, LoadContext& ctx);
// Each element.
template <class V, class A>
void CheckBoundValue(const std::vector<V, A>& values, const FieldBound& bound, LoadContext& ctx);
// The value when present.
template <class V>
void CheckBoundValue(const std::optional<V>& value, const FieldBound& bound, LoadContext& ctx);

template <class N>
requires(std::is_arithmetic_v<N> &&
         !std::same_as<N, bool>) void CheckBoundValue(N value, const FieldBound& bound,
                                                      LoadContext& ctx) {
    if constexpr (std::same_as<N, float>)
        CheckBound(value, bound, ctx);
    else
        CheckBound(static_cast<double>(value), bound, ctx);
}

template <glm::length_t L, class T, glm::qualifier Q>
void CheckBoundValue(const glm::vec<L, T, Q>& value, const FieldBound& bound, LoadContext& ctx) {
    for (glm::length_t i = 0; i < L; ++i) {
        auto at = ctx.Push(static_cast<std::size_t>(i));
        CheckBoundValue(value[i], bound, ctx);
    }
}

template <class V, class A>
void CheckBoundValue(const std::vector<V, A>& values, const FieldBound& bound, LoadContext& ctx) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto at = ctx.Push(i);
        CheckBoundValue(values[i], bound, ctx);
    }
}

template <class V>
void CheckBoundValue(const std::optional<V>& value, const FieldBound& bound, LoadContext& ctx) {
    if (value)
        CheckBoundValue(*value, bound, ctx);
}

} // namespace engine
