/*
 * Turns raw 32-bit draws from a replaceable source into floats, integers and points. Every result
 * consumes draws from that one source, so the number and order of calls decide what later calls
 * return. The static Random functions forward to the current world's generator.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <numbers>
#include <random>

#include "engine/core/World.h"

namespace engine {

namespace {
// Fixed algorithm (not a standard distribution) so sequences match across standard libraries.
class MersenneSource final : public RandomSource {
public:
    // The engine takes a 32-bit seed, so the high half is folded in by xor: 0x100000002 seeds it
    // with 3.
    explicit MersenneSource(std::uint64_t seed)
        : engine_(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}
    std::uint32_t NextU32() override { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};
} // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed) {
    Seed(seed);
}

void RandomGenerator::Seed(std::uint64_t seed) {
    // Also replaces a source installed through SetSource.
    source_ = std::make_unique<MersenneSource>(seed);
}

void RandomGenerator::SetSource(std::unique_ptr<RandomSource> source) {
    source_ = std::move(source);
}

std::uint32_t RandomGenerator::NextU32() {
    return source_->NextU32();
}

float RandomGenerator::value() {
    // 24 bits mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    return min + (max - min) * value();
}

int RandomGenerator::Range(int min, int max) {
    // An empty range returns without using up a draw.
    if (max <= min)
        return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Scales the draw by span and keeps the high 32 bits, which stay below span: for Range(1, 7),
    // a draw of 0x80000000 gives 1 + 3 = 4.
    return static_cast<int>(min + static_cast<std::int64_t>((NextU32() * span) >> 32));
}

glm::vec2 RandomGenerator::insideUnitCircle() {
    const float angle = value() * 2.0f * std::numbers::pi_v<float>;
    // The square root spreads points evenly over the area; without it they would crowd the centre.
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 RandomGenerator::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = value() * 2.0f * std::numbers::pi_v<float>;
    // Clamped because rounding could push the difference just below zero, where sqrt gives NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

float Random::value() {
    return World::Current().random().value();
}
float Random::Range(float min, float max) {
    return World::Current().random().Range(min, max);
}
int Random::Range(int min, int max) {
    return World::Current().random().Range(min, max);
}
glm::vec2 Random::insideUnitCircle() {
    return World::Current().random().insideUnitCircle();
}
glm::vec3 Random::onUnitSphere() {
    return World::Current().random().onUnitSphere();
}

} // namespace engine
