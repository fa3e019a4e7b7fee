#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"

namespace engine {

// The device's calendar clock: what timed rewards and daily missions count with (the game
// clocks stop while the game is paused; this one does not).
class ICalendarClock {
public:
    virtual ~ICalendarClock() = default;
    // Local time, carrying its UTC offset.
    virtual DateTime Now() const = 0;

    DateTime UtcNow() const { return Now().ToUniversalTime(); }
    // UTC milliseconds since 1970.
    std::int64_t UnixMilliseconds() const {
        return (UtcNow().ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    }
};

// The machine's clock and time zone.
class SystemCalendarClock final : public ICalendarClock {
public:
    DateTime Now() const override { return DateTime::Now(); }
};

} // namespace engine
