#pragma once

#include <cstdint>

namespace engine {

// Clock values of one world. Inside a physics step `time` equals `fixedTime` and `deltaTime`
// equals `fixedDeltaTime`.
struct TimeState {
    double time = 0;
    double deltaTime = 0;
    double fixedTime = 0;
    double fixedDeltaTime = 0.02;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double realtimeSinceStartup = 0;
    double timeScale = 1;
    // Longest frame the game clock accepts; a stall beyond it slows the game instead of jumping.
    double maximumDeltaTime = 1.0 / 3.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Static access to the clock of the current world.
class Time {
public:
    static float time();
    static float deltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
    static bool inFixedTimeStep();
};

} // namespace engine
