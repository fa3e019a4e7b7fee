/*
 * Gives each pulse a fixed length and strength, which IHaptics::Pulse hands on to Vibrate.
 */
#include "engine/platform/Haptics.h"

namespace engine {

HapticShape ShapeOf(HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::Selection:
        return {10, 0.3f};
    case HapticPulse::Light:
        return {15, 0.4f};
    case HapticPulse::Medium:
        return {25, 0.6f};
    case HapticPulse::Heavy:
        return {40, 1.0f};
    case HapticPulse::Failure:
        return {120, 0.8f};
    case HapticPulse::Default:
        return {400, 1.0f}; // a phone's plain vibration
    }
    // Reached only by a value outside the enumeration, which gives no vibration.
    return {0, 0};
}

} // namespace engine
