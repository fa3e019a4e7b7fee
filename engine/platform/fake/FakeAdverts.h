#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Adverts.h"

namespace engine {

class FakeAdverts;

// An advert that does what the test says. Load and Show only record; the test then delivers
// the provider's callbacks with the Finish/Fail calls, on whatever thread it calls them from
// (a real SDK uses threads of its own: call them from a std::thread to rehearse that).
class FakeAdvert final : public IAdvert {
public:
    FakeAdvert(FakeAdverts& owner, AdvertId id, AdvertKind kind, std::string unitId,
               IAdvertListener& listener);
    ~FakeAdvert() override;

    AdvertId id() const override { return id_; }
    AdvertKind kind() const override { return kind_; }
    const std::string& unitId() const override { return unitId_; }
    void Load(const AdvertRequest& request) override;
    bool IsLoaded() const override { return loaded_.load(); }
    // Not loaded: fails to show at once. Loaded: waits for FinishShow or FailShow.
    void Show() override;

    void FinishLoad();
    void FailLoad(const std::string& message = "no fill");
    // Shown, then the reward when `watchedToEnd` (rewarded adverts), then closed.
    void FinishShow(bool watchedToEnd, const AdvertReward& reward = {"coins", 1});
    void FailShow(const std::string& message);

    int loadCount() const { return loadCount_; }
    int showCount() const { return showCount_; }
    const AdvertRequest& lastRequest() const { return lastRequest_; }
    bool showing() const { return showing_; }

private:
    FakeAdverts& owner_;
    AdvertId id_;
    AdvertKind kind_;
    std::string unitId_;
    IAdvertListener& listener_;
    std::atomic<bool> loaded_{false};
    bool showing_ = false;
    int loadCount_ = 0;
    int showCount_ = 0;
    AdvertRequest lastRequest_;
};

class FakeAdverts final : public IAdvertProvider {
public:
    // A load answers loaded at once, inside Load.
    bool autoLoad = false;

    void Initialize(std::string_view applicationId) override;
    std::unique_ptr<IAdvert> CreateAdvert(AdvertKind kind, std::string unitId,
                                          IAdvertListener& listener) override;

    const std::string& applicationId() const { return applicationId_; }
    int createdCount() const { return static_cast<int>(nextId_ - 1); }
    // Adverts not yet destroyed, oldest first.
    const std::vector<FakeAdvert*>& live() const { return live_; }
    // The newest live advert of `kind`, or null.
    FakeAdvert* Last(AdvertKind kind) const;

private:
    friend class FakeAdvert;
    std::string applicationId_;
    AdvertId nextId_ = 1;
    std::vector<FakeAdvert*> live_;
};

} // namespace engine
