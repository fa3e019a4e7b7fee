#pragma once

#include "engine/core/DateTime.h"
#include "engine/platform/CalendarClock.h"

namespace engine {

// A calendar clock that moves only when told. Starts at 2024-03-05 21:07:12 local time, UTC+1.
class FakeCalendarClock final : public ICalendarClock {
public:
    FakeCalendarClock()
        : now_(DateTime::LocalWithOffset(DateTime(2024, 3, 5, 21, 7, 12).ticks(), 60)) {}

    DateTime Now() const override { return now_; }
    // A Local value keeps its offset; any other kind counts as local time at UTC+0.
    void Set(const DateTime& now) {
        now_ = now.kind() == DateTimeKind::Local ? now : DateTime::LocalWithOffset(now.ticks(), 0);
    }
    void Advance(TimeSpan span) { now_ += span; }

private:
    DateTime now_;
};

} // namespace engine
