/*
 * Forwards each static call to the TimeState of the current world, looked up anew every time, so
 * no clock value is kept here. The getters narrow the stored doubles to float, except the frame
 * count and the physics step flag.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
const TimeState& Clock() {
    return World::Current().time();
}
} // namespace

float Time::time() {
    return static_cast<float>(Clock().time);
}
float Time::deltaTime() {
    return static_cast<float>(Clock().deltaTime);
}
float Time::fixedTime() {
    return static_cast<float>(Clock().fixedTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Clock().fixedDeltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Clock().unscaledDeltaTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Clock().realtimeSinceStartup);
}
float Time::timeScale() {
    return static_cast<float>(Clock().timeScale);
}
// Negative scales are stored as 0, so -0.5 becomes 0 while 2 stays 2; there is no upper limit.
void Time::SetTimeScale(float scale) {
    World::Current().time().timeScale = scale < 0 ? 0 : scale;
}
std::int64_t Time::frameCount() {
    return Clock().frameCount;
}
bool Time::inFixedTimeStep() {
    return Clock().inFixedStep;
}

} // namespace engine
