#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/EnumNames.h"

namespace engine {

enum class AdvertKind { Rewarded, Interstitial };
ENGINE_ENUM_NAMES(AdvertKind, Rewarded, Interstitial);

// Names one advert object of a provider for the whole run (never reused), so a callback that
// has been queued can still tell which advert sent it after that advert is gone.
using AdvertId = std::uint64_t;

// What the provider grants for a rewarded advert watched to its end.
struct AdvertReward {
    std::string type;
    double amount = 0;
};

// A load request as advertising SDKs take it.
struct AdvertRequest {
    // Devices that get test adverts.
    std::vector<std::string> testDeviceIds;
};

// Notifications of one advert. They arrive on a thread of the provider, never on the main
// thread: an implementation only hands them on (MainThreadDispatcher, DispatchedAdvertListener)
// and must not touch the world. For a shown advert the order is shown, then at most one earned
// reward (rewarded adverts watched to the end), then closed.
class IAdvertListener {
public:
    virtual ~IAdvertListener() = default;
    virtual void OnAdvertLoaded(AdvertId) {}
    virtual void OnAdvertFailedToLoad(AdvertId, const std::string& /*message*/) {}
    virtual void OnAdvertShown(AdvertId) {}
    virtual void OnAdvertFailedToShow(AdvertId, const std::string& /*message*/) {}
    virtual void OnAdvertClosed(AdvertId) {}
    virtual void OnUserEarnedReward(AdvertId, const AdvertReward&) {}
};

// One rewarded or interstitial advert. Load, Show and destruction happen on the main thread;
// IsLoaded may be asked from any thread. When the destructor returns, no callback of this
// advert runs any more and none will.
class IAdvert {
public:
    virtual ~IAdvert() = default;
    virtual AdvertId id() const = 0;
    virtual AdvertKind kind() const = 0;
    virtual const std::string& unitId() const = 0;
    // Answered by loaded or failed to load. Ignored while a load is running or the advert shows.
    virtual void Load(const AdvertRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // A loaded advert shows once (then it needs a new load); anything else fails to show.
    virtual void Show() = 0;
};

// The advertising SDK.
class IAdvertProvider {
public:
    virtual ~IAdvertProvider() = default;
    virtual void Initialize(std::string_view applicationId) = 0;
    // `listener` must outlive the advert.
    virtual std::unique_ptr<IAdvert> CreateAdvert(AdvertKind kind, std::string unitId,
                                                  IAdvertListener& listener) = 0;
};

// The visible part of a simulated advert: a full-screen panel with a countdown and a close
// button. Show is called on the main thread, one advert at a time. The presenter calls
// `onClose` exactly once, from any thread, with whether the countdown ran out before the panel
// closed (only then is a reward earned).
class IAdvertPresenter {
public:
    using CloseHandler = std::function<void(bool watchedToEnd)>;
    virtual ~IAdvertPresenter() = default;
    virtual void Show(AdvertKind kind, float seconds, CloseHandler onClose) = 0;
};

} // namespace engine
