#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RoutineScheduler.h"

namespace engine {

// Delayed and repeating plain calls of behaviours, on scaled game time (clock.time).
//
// RunDue runs every due call in due-time order, ties in scheduling order. A call may schedule,
// reschedule or cancel invokes, its own included; what it schedules waits for the next RunDue,
// even with delay 0. A repeating invoke keeps its cadence (next due = last due + rate) and
// catches up within one RunDue after a long frame; a rate of 0 or less repeats once per RunDue.
// Calls whose owner may not run are skipped and stay due; a skipped repeating invoke resumes its
// cadence from the moment it runs again rather than firing every missed period. An exception
// escaping a call is logged and the invoke goes on as if the call had returned.
class InvokeScheduler {
public:
    explicit InvokeScheduler(const RoutineClock* clock);
    InvokeScheduler(const InvokeScheduler&) = delete;
    InvokeScheduler& operator=(const InvokeScheduler&) = delete;

    void Invoke(IRoutineOwner* owner, std::string name, std::function<void()> fn, double delay);
    void InvokeRepeating(IRoutineOwner* owner, std::string name, std::function<void()> fn,
                         double delay, double rate);
    void CancelInvoke(IRoutineOwner* owner); // all of its invokes
    void CancelInvoke(IRoutineOwner* owner, std::string_view name);
    bool IsInvoking(IRoutineOwner* owner, std::string_view name) const;
    bool IsInvoking(IRoutineOwner* owner) const;
    std::size_t Count() const; // scheduled invokes (for tests)

    void RunDue();

private:
    struct Entry {
        double due = 0;
        std::uint64_t seq = 0; // scheduling order; breaks ties of equal due times
        IRoutineOwner* owner = nullptr;
        std::string name;
        std::function<void()> fn;
        double rate = 0;
        bool repeating = false;
        bool cancelled = false;         // removed at the end of RunDue
        bool skipped = false;           // was due while its owner could not run
        std::uint64_t heldUntilRun = 0; // not run by the RunDue with this serial
    };

    void Schedule(IRoutineOwner* owner, std::string name, std::function<void()> fn, double delay,
                  double rate, bool repeating);
    void Insert(Entry entry);
    template <class Match> void Cancel(Match match);
    Entry* NextDue(double now);
    Entry* FindBySeq(std::uint64_t seq);
    void Reschedule(Entry& entry, double now);
    void ReportException(std::uint64_t seq);

    const RoutineClock* clock_;
    std::vector<Entry> entries_; // ordered by (due, seq)
    std::uint64_t nextSeq_ = 1;
    std::uint64_t run_ = 0; // serial of the current or last RunDue
    bool running_ = false;
    bool anyCancelled_ = false;
    // The call being made: its owner may be destroyed (and cancelled) by the call itself.
    IRoutineOwner* callOwner_ = nullptr;
    bool callOwnerCancelled_ = false;
    std::string callOwnerName_;
};

} // namespace engine
