#include "engine/core/InvokeScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

InvokeScheduler::InvokeScheduler(const RoutineClock* clock) : clock_(clock) {
    assert(clock_ != nullptr);
}

void InvokeScheduler::Invoke(IRoutineOwner* owner, std::string name, std::function<void()> fn,
                             double delay) {
    Schedule(owner, std::move(name), std::move(fn), delay, 0, false);
}

void InvokeScheduler::InvokeRepeating(IRoutineOwner* owner, std::string name,
                                      std::function<void()> fn, double delay, double rate) {
    Schedule(owner, std::move(name), std::move(fn), delay, rate, true);
}

void InvokeScheduler::CancelInvoke(IRoutineOwner* owner) {
    // Called when the owner is destroyed, possibly by the call being made: its name is taken
    // while it is still there, for the error line should that call throw.
    if (running_ && owner == callOwner_ && !callOwnerCancelled_) {
        callOwnerName_ = detail::DescribeOwner(owner);
        callOwnerCancelled_ = true;
    }
    Cancel([owner](const Entry& e) { return e.owner == owner; });
}

void InvokeScheduler::CancelInvoke(IRoutineOwner* owner, std::string_view name) {
    Cancel([owner, name](const Entry& e) { return e.owner == owner && e.name == name; });
}

bool InvokeScheduler::IsInvoking(IRoutineOwner* owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [owner, name](const Entry& e) {
        return !e.cancelled && e.owner == owner && e.name == name;
    });
}

bool InvokeScheduler::IsInvoking(IRoutineOwner* owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [owner](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

std::size_t InvokeScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& e) { return !e.cancelled; }));
}

void InvokeScheduler::RunDue() {
    if (running_)
        return; // a call does not run the schedule from inside itself
    running_ = true;
    ++run_;
    const double now = clock_->time;
    // Entries are only marked while running, never erased, so the one being called is found
    // again by its sequence number however the calls reshape the schedule.
    while (Entry* entry = NextDue(now)) {
        const std::uint64_t seq = entry->seq;
        std::function<void()> fn = std::move(entry->fn);
        if (!entry->repeating) {
            entry->cancelled = true; // a one-shot invoke is over once called
            anyCancelled_ = true;
        }
        callOwner_ = entry->owner;
        callOwnerCancelled_ = false;
        try {
            fn();
        } catch (...) {
            ReportException(seq);
        }
        callOwner_ = nullptr;
        Entry* after = FindBySeq(seq);
        if (after && !after->cancelled) {
            after->fn = std::move(fn);
            Reschedule(*after, now);
        }
    }
    if (anyCancelled_)
        std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
    anyCancelled_ = false;
    running_ = false;
}

void InvokeScheduler::Schedule(IRoutineOwner* owner, std::string name, std::function<void()> fn,
                               double delay, double rate, bool repeating) {
    if (!fn)
        return;
    Entry entry;
    entry.due = clock_->time + delay;
    entry.seq = nextSeq_++;
    entry.owner = owner;
    entry.name = std::move(name);
    entry.fn = std::move(fn);
    entry.rate = rate;
    entry.repeating = repeating;
    entry.heldUntilRun = running_ ? run_ : 0; // scheduled by a call: waits for the next RunDue
    Insert(std::move(entry));
}

void InvokeScheduler::Insert(Entry entry) {
    // The new entry has the highest sequence number, so it goes after every equal due time.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.due,
                               [](double due, const Entry& e) { return due < e.due; });
    entries_.insert(at, std::move(entry));
}

template <class Match> void InvokeScheduler::Cancel(Match match) {
    for (Entry& e : entries_)
        if (!e.cancelled && match(e)) {
            e.cancelled = true;
            anyCancelled_ = true;
        }
    if (!running_ && anyCancelled_) {
        std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
        anyCancelled_ = false;
    }
}

InvokeScheduler::Entry* InvokeScheduler::NextDue(double now) {
    for (Entry& e : entries_) {
        if (e.due > now)
            break;
        if (e.cancelled || e.heldUntilRun == run_)
            continue;
        if (e.owner && !e.owner->RoutinesMayRun()) {
            e.skipped = true;
            continue;
        }
        return &e;
    }
    return nullptr;
}

InvokeScheduler::Entry* InvokeScheduler::FindBySeq(std::uint64_t seq) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [seq](const Entry& e) { return e.seq == seq; });
    return it != entries_.end() ? &*it : nullptr;
}

void InvokeScheduler::Reschedule(Entry& entry, double now) {
    double next = entry.due + entry.rate;
    // No catching up after a skip; and a rate that does not advance the clock (0, negative or
    // lost in rounding) gives one call per RunDue instead of an endless loop.
    bool hold = false;
    if (entry.skipped) {
        next = now + std::max(entry.rate, 0.0);
        hold = true;
    } else if (!(next > entry.due)) {
        next = now;
        hold = true;
    }
    Entry moved = std::move(entry);
    entries_.erase(entries_.begin() + (&entry - entries_.data()));
    moved.due = next;
    moved.seq = nextSeq_++;
    moved.skipped = false;
    moved.heldUntilRun = hold ? run_ : 0;
    Insert(std::move(moved));
}

void InvokeScheduler::ReportException(std::uint64_t seq) {
    const std::string what = detail::DescribeException(std::current_exception());
    const Entry* entry = FindBySeq(seq);
    const std::string owner =
        callOwnerCancelled_ ? callOwnerName_ : detail::DescribeOwner(callOwner_);
    Log::Error("Exception in invoke '{0}' of {1}: {2}", entry ? entry->name : std::string(), owner,
               what);
}

} // namespace engine
