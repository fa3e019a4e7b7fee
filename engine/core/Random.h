#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

namespace engine {

// Source of raw random bits; replaceable so tests can script the draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t NextU32() = 0;
};

// The world's seeded generator. The same seed gives the same sequence on every platform.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0);
    void Seed(std::uint64_t seed);
    void SetSource(std::unique_ptr<RandomSource> source);

    std::uint32_t NextU32();
    // [0, 1], both ends included.
    float value();
    // Floats: [min, max] inclusive. Integers: [min, max) (max excluded; min when max <= min).
    float Range(float min, float max);
    int Range(int min, int max);
    glm::vec2 insideUnitCircle();
    glm::vec3 onUnitSphere();

private:
    std::unique_ptr<RandomSource> source_;
};

// Static access to the generator of the current world.
class Random {
public:
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static glm::vec2 insideUnitCircle();
    static glm::vec3 onUnitSphere();
};

} // namespace engine
