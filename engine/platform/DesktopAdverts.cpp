/*
 * Simulates loading and showing adverts with one worker thread that runs timed tasks from a heap.
 * Load and Show change an advert's state and queue its answers, so listeners are called from Loop
 * and not from inside those calls. Tasks carry an advert's id, which Loop looks up in live_ just
 * before running them; work for a destroyed advert is thus dropped. The mutex guards the heap,
 * live_ and the showing and running marks, and is released while a callback runs.
 */
#include "engine/platform/DesktopAdverts.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Heap order: the earliest due first, then the order of scheduling.
template <class T> bool Later(const T& a, const T& b) {
    // The standard heap functions keep the greatest element in front, so "greater" has to mean
    // "later" here. With equal due times, order 4 runs before order 5.
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}
} // namespace

class DesktopAdverts::Advert final : public IAdvert {
public:
    // A load goes from Idle through Loading to Loaded, or back to Idle when it fails; a show goes
    // from Loaded through Showing to Idle.
    enum class State { Idle, Loading, Loaded, Showing };

    Advert(DesktopAdverts& owner, AdvertId id, AdvertKind kind, std::string unitId,
           IAdvertListener& listener)
        : owner_(owner), id_(id), kind_(kind), unitId_(std::move(unitId)), listener_(listener) {}
    // Runs while the members are still alive, so a callback that Forget waits for can go on using
    // them.
    ~Advert() override { owner_.Forget(*this); }

    AdvertId id() const override { return id_; }
    AdvertKind kind() const override { return kind_; }
    const std::string& unitId() const override { return unitId_; }
    void Load(const AdvertRequest&) override { owner_.Load(*this); }
    bool IsLoaded() const override { return state_.load() == State::Loaded; }
    void Show() override { owner_.Show(*this); }

    IAdvertListener& listener() const { return listener_; }
    std::atomic<State>& state() { return state_; }

private:
    DesktopAdverts& owner_;
    const AdvertId id_;
    const AdvertKind kind_;
    const std::string unitId_;
    IAdvertListener& listener_;
    std::atomic<State> state_{State::Idle};
};

DesktopAdverts::DesktopAdverts(DesktopAdvertOptions options,
                               std::unique_ptr<IAdvertPresenter> presenter)
    : options_(std::move(options)), presenter_(std::move(presenter)) {
    thread_ = std::thread([this] { Loop(); });
}

DesktopAdverts::~DesktopAdverts() {
    presenter_.reset(); // its countdown may still call back into Schedule
    {
        // Setting the flag under the mutex keeps Loop from testing it, missing the notification
        // and then sleeping for good.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DesktopAdverts::Initialize(std::string_view applicationId) {
    applicationId_ = applicationId;
    Log::Info("[ad] simulated adverts for application '{0}'", applicationId_);
}

std::unique_ptr<IAdvert> DesktopAdverts::CreateAdvert(AdvertKind kind, std::string unitId,
                                                      IAdvertListener& listener) {
    // Ids start at 1, which leaves 0 free to mean "none" in showing_ and running_.
    auto advert = std::make_unique<Advert>(*this, nextId_++, kind, std::move(unitId), listener);
    std::lock_guard lock(mutex_);
    live_.emplace(advert->id(), advert.get());
    return advert;
}

void DesktopAdverts::SetPresenter(std::unique_ptr<IAdvertPresenter> presenter) {
    std::uint64_t ticket = 0;
    AdvertId showing = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = showTicket_;
        showing = showing_;
    }
    // Queued before the old presenter is destroyed, so this close runs ahead of one its destructor
    // may send. Whichever close runs first uses up the ticket and the other is ignored; one
    // already queued with a reward still wins.
    if (showing != 0)
        Schedule(showing, {}, [this, ticket](Advert& a) { FinishShow(a, ticket, false); });
    presenter_ = std::move(presenter);
}

void DesktopAdverts::Schedule(AdvertId advert, Clock::duration delay,
                              std::function<void(Advert&)> run) {
    {
        // Due time and order are taken under one lock, so tasks with equal delays run in the order
        // they were queued.
        std::lock_guard lock(mutex_);
        tasks_.push_back({Clock::now() + delay, nextOrder_++, advert, std::move(run)});
        std::push_heap(tasks_.begin(), tasks_.end(), Later<Task>);
    }
    wake_.notify_one();
}

void DesktopAdverts::Load(Advert& advert) {
    using State = Advert::State;
    State expected = State::Idle;
    // On failure the exchange puts the actual state into expected. An advert already loaded is
    // reported as loaded again, without a second wait.
    if (!advert.state().compare_exchange_strong(expected, State::Loading)) {
        if (expected == State::Loaded)
            Schedule(advert.id(), {}, [](Advert& a) { a.listener().OnAdvertLoaded(a.id()); });
        return; // loading or showing
    }
    const bool fills = !advert.unitId().empty() &&
                       std::find(options_.failingUnits.begin(), options_.failingUnits.end(),
                                 advert.unitId()) == options_.failingUnits.end();
    Schedule(advert.id(), options_.loadLatency, [fills](Advert& a) {
        if (fills) {
            // The state changes before the callback, so a listener that asks IsLoaded gets true.
            a.state() = State::Loaded;
            a.listener().OnAdvertLoaded(a.id());
        } else {
            a.state() = State::Idle;
            a.listener().OnAdvertFailedToLoad(a.id(), "no fill for unit '" + a.unitId() + "'");
        }
    });
}

void DesktopAdverts::Show(Advert& advert) {
    using State = Advert::State;
    auto fail = [&](std::string message) {
        Schedule(advert.id(), {}, [message = std::move(message)](Advert& a) {
            a.listener().OnAdvertFailedToShow(a.id(), message);
        });
    };
    if (!presenter_)
        return fail("no advert presenter");
    std::uint64_t ticket = 0;
    const char* refusal = nullptr;
    {
        std::lock_guard lock(mutex_);
        State expected = State::Loaded;
        // Tested before the state is touched: an advert refused because another is showing stays
        // Loaded and can be shown later.
        if (showing_ != 0)
            refusal = "another advert is showing";
        else if (!advert.state().compare_exchange_strong(expected, State::Showing))
            refusal = "the advert is not loaded";
        else {
            showing_ = advert.id();
            ticket = showTicket_ = nextTicket_++;
        }
    }
    if (refusal)
        return fail(refusal);
    // Queued before the presenter starts, so even a close sent at once is reported after it.
    Schedule(advert.id(), {}, [](Advert& a) { a.listener().OnAdvertShown(a.id()); });
    const float seconds = advert.kind() == AdvertKind::Rewarded ? options_.rewardedSeconds
                                                                : options_.interstitialSeconds;
    // Captures the id, not the advert, because the panel may close after the advert is gone.
    presenter_->Show(advert.kind(), seconds, [this, id = advert.id(), ticket](bool watchedToEnd) {
        Schedule(id, {},
                 [this, ticket, watchedToEnd](Advert& a) { FinishShow(a, ticket, watchedToEnd); });
    });
}

// On the thread: a close that belongs to an earlier show (or comes twice) is ignored.
void DesktopAdverts::FinishShow(Advert& advert, std::uint64_t ticket, bool watchedToEnd) {
    {
        std::lock_guard lock(mutex_);
        // If show 1 was closed early and the same advert now shows with ticket 2, a late close
        // carrying ticket 1 stops here.
        if (ticket != showTicket_ || showing_ != advert.id())
            return;
        showing_ = 0;
        showTicket_ = 0;
    }
    // Outside the lock, since a listener may call back into code that takes the mutex. The advert
    // needs a new load from here on.
    advert.state() = Advert::State::Idle;
    if (advert.kind() == AdvertKind::Rewarded && watchedToEnd)
        advert.listener().OnUserEarnedReward(advert.id(), options_.reward);
    advert.listener().OnAdvertClosed(advert.id());
}

void DesktopAdverts::Forget(Advert& advert) {
    // Once the entry is erased Loop can start no further callback for this advert; one already
    // running is waited for below, with the mutex released meanwhile.
    std::unique_lock lock(mutex_);
    live_.erase(advert.id());
    std::erase_if(tasks_, [&](const Task& t) { return t.advert == advert.id(); });
    // Erasing from the middle breaks the heap order, so it is rebuilt.
    std::make_heap(tasks_.begin(), tasks_.end(), Later<Task>);
    if (showing_ == advert.id()) {
        showing_ = 0;
        showTicket_ = 0;
    }
    // A callback of this advert may be running right now; the thread itself cannot wait for
    // the callback it is inside.
    if (std::this_thread::get_id() != thread_.get_id())
        callbackDone_.wait(lock, [&] { return running_ != advert.id(); });
}

void DesktopAdverts::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Tested before the tasks, so whatever is still queued at shutdown is dropped.
        if (stop_)
            return;
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // A copy, because Schedule may reallocate tasks_ during the wait. After waking, the front
        // is read again: a task due now can overtake a load still waiting out its 1500 ms.
        const Clock::time_point due = tasks_.front().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(tasks_.begin(), tasks_.end(), Later<Task>);
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        const auto found = live_.find(task.advert);
        if (found == live_.end())
            continue;
        Advert& advert = *found->second;
        // Set under the same lock as the lookup, so Forget either removes the entry first or sees
        // this mark and waits.
        running_ = task.advert;
        lock.unlock();
        // An exception leaving the thread's function would end the whole process.
        try {
            task.run(advert);
        } catch (const std::exception& e) {
            Log::Error("[ad] an advert callback failed: {0}", e.what());
        }
        lock.lock();
        running_ = 0;
        callbackDone_.notify_all();
    }
}

} // namespace engine
