#pragma once

// Comparing rendered pixels: every channel within a tolerance (alpha only when asked), with both
// colours in the failure message.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Color.h"

namespace engine::test {

inline ::testing::AssertionResult ColorNear(const Color& actual, const Color& expected,
                                            float tolerance = 0.06f, bool withAlpha = false) {
    const auto near = [tolerance](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        (!withAlpha || near(actual.a, expected.a)))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "got (" << actual.r << ", " << actual.g << ", " << actual.b;
    if (withAlpha)
        failure << ", " << actual.a;
    failure << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b;
    if (withAlpha)
        failure << ", " << expected.a;
    return failure << ")";
}

} // namespace engine::test
