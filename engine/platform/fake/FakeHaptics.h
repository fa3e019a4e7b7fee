/*
 * Keeps accepted vibrations in a list for later inspection instead of driving a device.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "engine/platform/Haptics.h"

namespace engine {

// Records every vibration made while switched on.
class FakeHaptics final : public IHaptics {
public:
    // Strength is clamped to 0..1, so 1.5 is recorded as 1; the duration is kept as given.
    void Vibrate(int milliseconds, float strength) override {
        if (enabled_)
            vibrations_.push_back({milliseconds, std::clamp(strength, 0.0f, 1.0f)});
    }
    bool enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }

    const std::vector<HapticShape>& vibrations() const { return vibrations_; }
    void Clear() { vibrations_.clear(); }

private:
    // Switching off drops new vibrations but keeps those already recorded.
    bool enabled_ = true;
    std::vector<HapticShape> vibrations_;
};

} // namespace engine
