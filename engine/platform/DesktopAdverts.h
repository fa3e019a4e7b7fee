#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/platform/Adverts.h"

namespace engine {

struct DesktopAdvertOptions {
    // Time from Load to its answer.
    std::chrono::milliseconds loadLatency{1500};
    // Countdown of the simulated advert, by kind.
    float rewardedSeconds = 15;
    float interstitialSeconds = 5;
    AdvertReward reward{"coins", 1};
    // Units that never fill: their loads fail (to try the game's failure paths).
    std::vector<std::string> failingUnits;
};

// Simulated adverts for the desktop. Like a real SDK it works and reports on a thread of its
// own: loads answer after `loadLatency`; a shown advert goes to the presenter (the full-screen
// panel with its countdown) and its shown / earned reward / closed callbacks come from that
// thread. One advert shows at a time.
class DesktopAdverts final : public IAdvertProvider {
public:
    DesktopAdverts(DesktopAdvertOptions options, std::unique_ptr<IAdvertPresenter> presenter);
    // Destroy the adverts first. Stops the presenter, then the thread.
    ~DesktopAdverts() override;
    DesktopAdverts(const DesktopAdverts&) = delete;
    DesktopAdverts& operator=(const DesktopAdverts&) = delete;

    void Initialize(std::string_view applicationId) override;
    std::unique_ptr<IAdvert> CreateAdvert(AdvertKind kind, std::string unitId,
                                          IAdvertListener& listener) override;

    // Main thread. An advert showing through the old presenter counts as closed early.
    void SetPresenter(std::unique_ptr<IAdvertPresenter> presenter);
    const std::string& applicationId() const { return applicationId_; }

private:
    class Advert;
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        std::uint64_t order;
        AdvertId advert;
        std::function<void(Advert&)> run;
    };

    void Schedule(AdvertId advert, Clock::duration delay, std::function<void(Advert&)> run);
    void Load(Advert& advert);
    void Show(Advert& advert);
    void FinishShow(Advert& advert, std::uint64_t ticket, bool watchedToEnd);
    void Forget(Advert& advert);
    void Loop();

    DesktopAdvertOptions options_;
    std::unique_ptr<IAdvertPresenter> presenter_; // main thread
    std::string applicationId_;
    std::atomic<AdvertId> nextId_{1};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable callbackDone_;
    std::vector<Task> tasks_; // a heap, earliest first
    std::uint64_t nextOrder_ = 0;
    std::unordered_map<AdvertId, Advert*> live_;
    AdvertId running_ = 0; // advert whose callback the thread is running
    AdvertId showing_ = 0;
    std::uint64_t showTicket_ = 0;
    std::uint64_t nextTicket_ = 1;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace engine
