#pragma once

#include "engine/log/EnumNames.h"

namespace engine {

// The short pulses the interface and the cameras use, from the lightest.
enum class HapticPulse { Selection, Light, Medium, Heavy, Failure, Default };
ENGINE_ENUM_NAMES(HapticPulse, Selection, Light, Medium, Heavy, Failure, Default);

struct HapticShape {
    int milliseconds;
    float strength; // 0 … 1
};

// The vibration each pulse stands for.
HapticShape ShapeOf(HapticPulse pulse);

// Haptic feedback with an on switch (the player's setting). Main thread.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    // Nothing while switched off; strength is clamped to 0 … 1.
    virtual void Vibrate(int milliseconds, float strength) = 0;
    virtual bool enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;

    void Pulse(HapticPulse pulse) {
        const HapticShape shape = ShapeOf(pulse);
        Vibrate(shape.milliseconds, shape.strength);
    }
};

} // namespace engine
