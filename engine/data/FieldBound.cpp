/*
 * Tests a number against a declared bound and words the complaint when it falls outside. The
 * comparison is made in double, but the message prints the value in the type it was read as. One
 * shared reporter then either throws through the load context or logs a warning and lets the load
 * go on.
 */
#include "engine/data/FieldBound.h"

#include <charconv>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

// The shortest text that reads back to the same value.
template <class F> std::string NumberText(F value) {
    // The shortest form of a double needs at most 24 characters, so the "?" fallback is not
    // expected.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Expected(const FieldBound& bound) {
    if (bound.max)
        return "between " + NumberText(bound.min) + " and " + NumberText(*bound.max);
    return (bound.lower == FieldBound::Lower::Inclusive ? "at least " : "above ") +
           NumberText(bound.min);
}

void Report(const FieldBound& bound, const std::string& shown, LoadContext& ctx) {
    const std::string message = "must be " + Expected(bound) + ", got " + shown;
    // Fail does not return, so only bounds marked warnOnly reach the log line.
    if (!bound.warnOnly)
        ctx.Fail(message);
    Log::Warning("{0}: {1}: {2}", ctx.file(), ctx.pointer(), message);
}

} // namespace

bool FieldBound::Admits(double value) const {
    // Written so that NaN is never admitted.
    const bool aboveMin = lower == Lower::Inclusive ? value >= min : value > min;
    // With no max, positive infinity passes.
    return aboveMin && (!max || value <= *max);
}

void CheckBound(double value, const FieldBound& bound, LoadContext& ctx) {
    if (!bound.Admits(value))
        Report(bound, NumberText(value), ctx);
}

void CheckBound(float value, const FieldBound& bound, LoadContext& ctx) {
    if (!bound.Admits(value))
        Report(bound, NumberText(value), ctx);
}

} // namespace engine
