// Adverts report from threads of their own; the game sees the reports on the main thread, in
// the order they were sent.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DesktopAdverts.h"
#include "engine/platform/DispatchedAdvertListener.h"
#include "engine/platform/HeadlessPresenters.h"
#include "engine/platform/Platform.h"
#include "engine/platform/fake/FakeAdverts.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

using namespace std::chrono_literals;

// Writes each callback as a line, with the thread and frame it came on.
class Recorder final : public IAdvertListener {
public:
    explicit Recorder(World& world) : world_(world) {}

    void OnAdvertLoaded(AdvertId) override { Note("loaded"); }
    void OnAdvertFailedToLoad(AdvertId, const std::string& m) override {
        Note("load failed: " + m);
    }
    void OnAdvertShown(AdvertId) override { Note("shown"); }
    void OnAdvertFailedToShow(AdvertId, const std::string& m) override {
        Note("show failed: " + m);
    }
    void OnAdvertClosed(AdvertId) override { Note("closed"); }
    void OnUserEarnedReward(AdvertId, const AdvertReward& r) override {
        // The cast keeps decimals out of the text, so an amount of 3 is written as "3".
        Note("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    }

    // Returns a copy, so the caller can go through it without holding the lock.
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Has(const std::string& line) const {
        // One snapshot supplies both begin and end; two calls to lines() would give iterators into
        // different vectors.
        const auto l = lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    std::vector<std::int64_t> frames() const {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // Runs inside the callback, on the thread that delivered it.
    std::function<void(const std::string&)> onNote;

private:
    void Note(const std::string& line) {
        {
            // The three vectors grow together under one lock, so the same index in each refers to
            // the same callback.
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
            threads_.push_back(std::this_thread::get_id());
            frames_.push_back(world_.time().frameCount);
        }
        // Called after the lock is released, because std::mutex is not recursive and a hook that
        // read lines() would otherwise lock it twice.
        if (onNote)
            onNote(line);
    }

    World& world_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
    std::vector<std::int64_t> frames_;
};

// Records the thread a callback arrives on, then passes it on.
class ThreadProbe final : public IAdvertListener {
public:
    explicit ThreadProbe(IAdvertListener& next) : next_(next) {}
    // The comma operator runs Seen() to the end first, so the thread is recorded before the next
    // listener hears anything.
    void OnAdvertLoaded(AdvertId a) override { Seen(), next_.OnAdvertLoaded(a); }
    void OnAdvertFailedToLoad(AdvertId a, const std::string& m) override {
        Seen(), next_.OnAdvertFailedToLoad(a, m);
    }
    void OnAdvertShown(AdvertId a) override { Seen(), next_.OnAdvertShown(a); }
    void OnAdvertFailedToShow(AdvertId a, const std::string& m) override {
        Seen(), next_.OnAdvertFailedToShow(a, m);
    }
    void OnAdvertClosed(AdvertId a) override { Seen(), next_.OnAdvertClosed(a); }
    void OnUserEarnedReward(AdvertId a, const AdvertReward& r) override {
        Seen(), next_.OnUserEarnedReward(a, r);
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    void Seen() {
        std::lock_guard lock(mutex_);
        threads_.push_back(std::this_thread::get_id());
    }
    IAdvertListener& next_;
    mutable std::mutex mutex_;
    std::vector<std::thread::id> threads_;
};

// Keeps the close button for the test to press.
class ManualPresenter final : public IAdvertPresenter {
public:
    // Nothing closes until the test calls the stored handler. A second Show replaces the handler
    // of the first.
    void Show(AdvertKind kind, float seconds, CloseHandler onClose) override {
        shown.push_back({kind, seconds});
        close = std::move(onClose);
    }
    std::vector<std::pair<AdvertKind, float>> shown;
    CloseHandler close;
};

// A report travels from the provider to probe_, which notes the sending thread, then to relay_,
// which queues it on the platform's dispatcher, and finally to recorder_ when a frame runs the
// queue. Comparing what the two ends noted shows where the change of thread takes place.
class PlatformAdverts : public ::testing::Test {
protected:
    // The world takes ownership of the system; the pointer returned is for access only.
    static PlatformSystem* AddPlatform(TestWorld& tw) {
        return static_cast<PlatformSystem*>(
            tw->AddSystem(std::make_unique<PlatformSystem>(tw.world())));
    }
    // Runs frames until `done`; the background thread sets the pace.
    bool FramesUntil(const std::function<bool()>& done) {
        // A steady clock is not affected by changes to the system time. The limit turns a report
        // that never comes into a failed assertion and not a hang.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Queued reports are delivered only within a frame, so sleeping alone would never make
            // the condition true.
            tw_.Frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Short times keep the tests fast, and any advert created for the unit "no-fill" fails to
    // load.
    static DesktopAdvertOptions Quick() {
        DesktopAdvertOptions o;
        o.loadLatency = 2ms;
        o.rewardedSeconds = 0.01f;
        o.interstitialSeconds = 0.01f;
        o.reward = {"gems", 3};
        o.failingUnits = {"no-fill"};
        return o;
    }

    // The order matters: each member below uses one declared above it, and destruction runs in
    // reverse, so no listener outlives what it refers to.
    TestWorld tw_;
    PlatformSystem* system_ = AddPlatform(tw_);
    Recorder recorder_{tw_.world()};
    DispatchedAdvertListener relay_{system_->dispatcher(), recorder_};
    ThreadProbe probe_{relay_};
};

TEST_F(PlatformAdverts, DesktopReportsFromItsThreadAndTheGameHearsOnTheMainThreadInOrder) {
    DesktopAdverts provider(Quick(), std::make_unique<HeadlessAdvertPresenter>());
    provider.Initialize("app-id");
    auto advert = provider.CreateAdvert(AdvertKind::Rewarded, "rewarded-unit", probe_);
    EXPECT_FALSE(advert->IsLoaded());
    advert->Load({{"test-device"}});
    // Waits for the report to reach the game's side, not merely for the provider to finish
    // loading.
    ASSERT_TRUE(FramesUntil([&] { return recorder_.Has("loaded"); }));
    EXPECT_TRUE(advert->IsLoaded());

    advert->Show();
    ASSERT_TRUE(FramesUntil([&] { return recorder_.Has("closed"); }));
    // The whole list is compared, which also fixes the reward's place before the close.
    EXPECT_EQ(recorder_.lines(),
              (std::vector<std::string>{"loaded", "shown", "reward gems 3", "closed"}));
    EXPECT_FALSE(advert->IsLoaded()) << "a shown advert needs a new load";

    const auto mainThread = std::this_thread::get_id();
    // Every report reached the probe off the main thread and the recorder on it, so the relay
    // between them made the switch.
    for (auto id : probe_.threads())
        EXPECT_NE(id, mainThread);
    for (auto id : recorder_.threads())
        EXPECT_EQ(id, mainThread);
}

TEST_F(PlatformAdverts, CallbacksQueuedBeforeAFrameAllRunInThatFrameInQueueOrder) {
    FakeAdverts provider;
    auto advert = provider.CreateAdvert(AdvertKind::Rewarded, "unit", relay_);
    // Gives access to the fake behind the advert just created, so the test can decide what it
    // reports.
    auto* fake = provider.Last(AdvertKind::Rewarded);
    // What a handler queues while the queue runs also runs in that pass.
    recorder_.onNote = [&](const std::string& line) {
        // Reacts to one line only; the late line does not match, so the hook does not keep
        // posting.
        if (line == "loaded")
            system_->dispatcher().Post([&] { recorder_.OnAdvertFailedToShow(0, "queued late"); });
    };
    // FinishShow alone accounts for three lines: shown, the reward and closed.
    std::thread sdk([&] {
        fake->FinishLoad();
        fake->FailShow("busy");
        fake->FinishShow(true, {"coins", 2});
    });
    // After the join everything has been sent, so the empty list shows that reports are held back
    // and not that they are still on their way.
    sdk.join();
    EXPECT_TRUE(recorder_.lines().empty()) << "nothing runs outside a frame";

    tw_.Frame();
    // The late post was queued while "loaded" was being handled, but it goes behind the reports
    // already waiting and so comes last.
    EXPECT_EQ(recorder_.lines(),
              (std::vector<std::string>{"loaded", "show failed: busy", "shown", "reward coins 2",
                                        "closed", "show failed: queued late"}));
    // The late post counts too: running it one frame later would record 2.
    for (auto frame : recorder_.frames())
        EXPECT_EQ(frame, 1);
}

TEST_F(PlatformAdverts, DesktopFailuresAndEarlyCloses) {
    auto presenter = std::make_unique<ManualPresenter>();
    // Taken before the pointer is moved into the provider, which owns the presenter from then on.
    // The reference is good for as long as the provider lives.
    ManualPresenter& panel = *presenter;
    DesktopAdverts provider(Quick(), std::move(presenter));

    auto empty = provider.CreateAdvert(AdvertKind::Interstitial, "no-fill", probe_);
    // Shown before any load, so it is refused.
    empty->Show();
    empty->Load({});
    ASSERT_TRUE(FramesUntil([&] { return recorder_.lines().size() == 2; }));
    EXPECT_EQ(recorder_.lines(),
              (std::vector<std::string>{"show failed: the advert is not loaded",
                                        "load failed: no fill for unit 'no-fill'"}));

    auto rewarded = provider.CreateAdvert(AdvertKind::Rewarded, "r", probe_);
    auto interstitial = provider.CreateAdvert(AdvertKind::Interstitial, "i", probe_);
    rewarded->Load({});
    interstitial->Load({});
    // An advert can count as loaded before its report has passed through the queue, so the test
    // waits for the reports separately. Two earlier lines plus two loads make four.
    ASSERT_TRUE(FramesUntil([&] { return rewarded->IsLoaded() && interstitial->IsLoaded(); }));
    ASSERT_TRUE(FramesUntil([&] { return recorder_.lines().size() == 4; }));

    rewarded->Show();
    interstitial->Show(); // one advert at a time
    ASSERT_EQ(panel.shown.size(), 1u);
    EXPECT_EQ(panel.shown[0], std::pair(AdvertKind::Rewarded, 0.01f));
    // The player closes the rewarded advert before its countdown ends, from the panel's thread;
    // a second press is ignored.
    std::thread([&] {
        // False means the advert was not watched to the end, so no reward may follow. The second
        // press says true and would add a reward line if it were heeded.
        panel.close(false);
        panel.close(true);
    }).join();
    ASSERT_TRUE(FramesUntil([&] { return recorder_.Has("closed"); }));
    // The first four lines belong to the failures and loads above, so the comparison starts after
    // them.
    std::vector<std::string> lines = recorder_.lines();
    EXPECT_EQ(
        std::vector(lines.begin() + 4, lines.end()),
        (std::vector<std::string>{"shown", "show failed: another advert is showing", "closed"}));
    EXPECT_TRUE(interstitial->IsLoaded()) << "the refused show kept it";

    // An interstitial watched to the end grants nothing.
    interstitial->Show();
    // The second show replaced the stored handler, so this closes the interstitial. Its shown and
    // closed lines bring the total from seven to nine.
    panel.close(true);
    ASSERT_TRUE(FramesUntil([&] { return recorder_.lines().size() == 9; }));
    lines = recorder_.lines();
    EXPECT_EQ(std::vector(lines.begin() + 7, lines.end()),
              (std::vector<std::string>{"shown", "closed"}));
}

TEST_F(PlatformAdverts, NothingArrivesFromADestroyedAdvertOrForADestroyedListener) {
    DesktopAdvertOptions slow = Quick();
    // Long enough for the advert to be destroyed while its load is still pending.
    slow.loadLatency = 30ms;
    DesktopAdverts provider(slow, std::make_unique<HeadlessAdvertPresenter>());
    auto advert = provider.CreateAdvert(AdvertKind::Rewarded, "r", probe_);
    auto witness = provider.CreateAdvert(AdvertKind::Rewarded, "w", probe_);
    advert->Load({});
    witness->Load({});
    advert.reset();
    // The witness was scheduled after the destroyed one: once it answers, the other is past due.
    ASSERT_TRUE(FramesUntil([&] { return recorder_.Has("loaded"); }));
    // Both adverts would report the same text, so a line from the destroyed one would show up as a
    // second "loaded".
    EXPECT_EQ(recorder_.lines(), std::vector<std::string>{"loaded"});

    FakeAdverts fakes;
    // Lives outside the block, so it can still be read after the relay is gone.
    Recorder late(tw_.world());
    {
        auto relay = std::make_unique<DispatchedAdvertListener>(system_->dispatcher(), late);
        auto fake = fakes.CreateAdvert(AdvertKind::Interstitial, "i", *relay);
        // The report is now queued but not delivered, since no frame has run.
        fakes.Last(AdvertKind::Interstitial)->FinishLoad();
        // The advert goes before the relay because it was created with a reference to it.
        fake.reset();
        relay.reset();
    }
    // The frame runs the queue with the earlier report still in it; with its relay gone, that
    // report must reach no one.
    tw_.Frame();
    EXPECT_TRUE(late.lines().empty());
}

} // namespace

} // namespace engine::test
