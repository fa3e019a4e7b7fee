#pragma once

#include <cstddef>

#include "engine/platform/Haptics.h"

namespace engine {

// Rumbles the gamepad of the current world's input when one is connected; without one the
// vibration is only counted.
class DesktopHaptics final : public IHaptics {
public:
    struct Vibration {
        int milliseconds = 0;
        float strength = 0;
        bool rumbled = false; // reached a gamepad
    };

    void Vibrate(int milliseconds, float strength) override;
    bool enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }

    std::size_t vibrationCount() const { return count_; }
    const Vibration& lastVibration() const { return last_; }

private:
    bool enabled_ = true;
    std::size_t count_ = 0;
    Vibration last_;
};

} // namespace engine
