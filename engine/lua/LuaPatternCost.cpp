#include "engine/lua/LuaPatternCost.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The index just past the set that opens at `open` ('['), read as the matcher reads it: a ']'
// right after "[" or "[^" belongs to the set, "%x" escapes the next byte.
std::size_t SetEnd(std::string_view pattern, std::size_t open) {
    std::size_t i = open + 1;
    if (i < pattern.size() && pattern[i] == '^')
        ++i;
    do {
        if (i >= pattern.size())
            return pattern.size(); // unterminated: the matcher itself refuses it
        if (pattern[i++] == '%')
            ++i;
    } while (i < pattern.size() && pattern[i] != ']');
    return i + 1;
}

bool IsQuantifier(char c) {
    return c == '*' || c == '+' || c == '-' || c == '?';
}

double Log2Binomial(double n, double k) {
    return (std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1)) / std::numbers::ln2;
}

} // namespace

std::size_t LuaPatternCost::QuantifiedItems(std::string_view pattern) {
    std::size_t items = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t end = i + 1;
        if (c == '(' || c == ')') {
            i = end;
            continue;
        }
        if (c == '%' && i + 1 < pattern.size()) {
            const char escaped = pattern[i + 1];
            if (escaped == 'b') { // %bxy scans for the balance: any length, like a quantifier
                ++items;
                i += 4;
                continue;
            }
            if (escaped == 'f') { // a frontier takes no bytes
                i = i + 2 < pattern.size() && pattern[i + 2] == '[' ? SetEnd(pattern, i + 2)
                                                                    : i + 2;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(escaped))) { // a back-reference
                i += 2;
                continue;
            }
            end = i + 2;
        } else if (c == '[') {
            end = SetEnd(pattern, i);
        }
        if (end < pattern.size() && IsQuantifier(pattern[end])) {
            ++items;
            ++end;
        }
        i = end;
    }
    return items;
}

double LuaPatternCost::Log2Steps(std::size_t subjectLength, std::string_view pattern) {
    const double n = static_cast<double>(subjectLength);
    const double q = static_cast<double>(QuantifiedItems(pattern));
    return Log2PlainSteps(subjectLength, pattern.size()) + Log2Binomial(n + q, q);
}

double LuaPatternCost::Log2PlainSteps(std::size_t subjectLength, std::size_t needleLength) {
    return std::log2(static_cast<double>(subjectLength) + 1) +
           std::log2(static_cast<double>(needleLength) + 1);
}

} // namespace engine
