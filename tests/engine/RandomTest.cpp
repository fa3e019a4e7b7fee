/*
 * Checks the random generator from two sides. Seeded generators must repeat their sequence for one
 * seed, differ for another, and stay in bounds over 2000 rounds. A scripted source then replaces
 * the generator's own draws, so the smallest and largest 32-bit values hit the ends of each
 * mapping exactly.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Random.h"

namespace engine {

namespace {
// Scripted draws: lets a test pin the extremes of the mapping.
class ScriptedSource final : public RandomSource {
public:
    explicit ScriptedSource(std::vector<std::uint32_t> values) : values_(std::move(values)) {}
    // Wraps round at the end of the script, so the list must hold at least one value.
    std::uint32_t NextU32() override { return values_[next_++ % values_.size()]; }

private:
    std::vector<std::uint32_t> values_;
    std::size_t next_ = 0;
};
} // namespace

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    RandomGenerator a(7), b(7), c(8);
    std::vector<float> sa, sb, sc;
    for (int i = 0; i < 16; ++i) {
        sa.push_back(a.value());
        sb.push_back(b.value());
        sc.push_back(c.value());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
}

TEST(Random, RangesKeepTheirBounds) {
    RandomGenerator r(1);
    for (int i = 0; i < 2000; ++i) {
        const int n = r.Range(-2, 3);
        EXPECT_GE(n, -2);
        EXPECT_LT(n, 3) << "integer ranges exclude the maximum";
        const float f = r.Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        EXPECT_LE(glm::length(r.insideUnitCircle()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(r.onUnitSphere()), 1.0f, 1e-5f);
    }
    EXPECT_EQ(r.Range(4, 4), 4) << "an empty integer range gives its minimum";
}

TEST(Random, InjectedSourceReachesBothEndsOfValue) {
    RandomGenerator r;
    // Draws alternate lowest, highest, so each pair of checks below relies on every call taking
    // exactly one draw.
    r.SetSource(std::make_unique<ScriptedSource>(std::vector<std::uint32_t>{0, 0xffffffffu}));
    EXPECT_EQ(r.value(), 0.0f);
    EXPECT_EQ(r.value(), 1.0f);
    EXPECT_EQ(r.Range(10.0f, 20.0f), 10.0f);
    EXPECT_EQ(r.Range(10.0f, 20.0f), 20.0f);
    EXPECT_EQ(r.Range(0, 10), 0);
    EXPECT_EQ(r.Range(0, 10), 9);
}

} // namespace engine
