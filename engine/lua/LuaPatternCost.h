#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// An upper estimate of the work Lua's pattern matcher may do, so that a match which could run for
// minutes inside C (where no instruction budget can stop it) is refused before it starts.
//
// Every quantified item (an item followed by '*', '+', '-' or '?', and every "%b" balance) may
// take any share of the subject, and the matcher may try every way of sharing the subject among
// them, at every start position. For a subject of n bytes, q such items and a pattern of m bytes
// that is at most (n + 1) * C(n + q, q) * (m + 1) steps; one start only when anchored ("^").
class LuaPatternCost {
public:
    // Base-2 logarithm of the estimate (the numbers themselves overflow quickly).
    static double Log2Steps(std::size_t subjectLength, std::string_view pattern);
    // The same for a plain search (string.find with `plain`), which compares the needle at
    // every start: (n + 1) * (m + 1).
    static double Log2PlainSteps(std::size_t subjectLength, std::size_t needleLength);
    // Quantified items of `pattern`, as counted above.
    static std::size_t QuantifiedItems(std::string_view pattern);
};

} // namespace engine
