#include "engine/platform/DesktopHaptics.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

void DesktopHaptics::Vibrate(int milliseconds, float strength) {
    if (!enabled_ || milliseconds <= 0)
        return;
    strength = std::clamp(strength, 0.0f, 1.0f);
    const bool rumbled = Input::gamepadConnected();
    // A phone has one motor: both of the pad's motors play it.
    if (rumbled)
        Input::Rumble(strength, strength, milliseconds);
    ++count_;
    last_ = {milliseconds, strength, rumbled};
}

} // namespace engine
