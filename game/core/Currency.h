#pragma once

#include <cstdint>
#include <limits>

namespace Vexa {

// Currency arithmetic on unsigned 32-bit amounts: sums and products stop at the largest value
// instead of wrapping round to a small one.
constexpr std::uint32_t SaturatingAdd(std::uint32_t a, std::uint32_t b) {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    return b > kMax - a ? kMax : a + b;
}

constexpr std::uint32_t SaturatingMul(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t product = static_cast<std::uint64_t>(a) * b;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(product > kMax ? kMax : product);
}

} // namespace Vexa
