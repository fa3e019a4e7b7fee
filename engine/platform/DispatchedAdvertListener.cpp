/*
 * Turns each advert callback into a task for the dispatcher. The callback methods copy their
 * arguments into a small lambda, because the references may be gone by the time it runs. Forward
 * then posts that lambda together with a weak reference to the target.
 */
#include "engine/platform/DispatchedAdvertListener.h"

#include <utility>

namespace engine {

// The shared pointer owns only a pointer to the listener, not the listener itself, so `target`
// must outlive this object.
DispatchedAdvertListener::DispatchedAdvertListener(MainThreadDispatcher& dispatcher,
                                                   IAdvertListener& target)
    : dispatcher_(dispatcher), target_(std::make_shared<IAdvertListener*>(&target)) {}

DispatchedAdvertListener::~DispatchedAdvertListener() = default;

template <class Call> void DispatchedAdvertListener::Forward(Call call) {
    dispatcher_.Post([target = std::weak_ptr(target_), call = std::move(call)] {
        // A failed lock means the forwarder is gone, so the call is dropped without touching the
        // target.
        if (auto live = target.lock())
            call(**live);
    });
}

void DispatchedAdvertListener::OnAdvertLoaded(AdvertId advert) {
    Forward([advert](IAdvertListener& l) { l.OnAdvertLoaded(advert); });
}

void DispatchedAdvertListener::OnAdvertFailedToLoad(AdvertId advert, const std::string& message) {
    Forward([advert, message](IAdvertListener& l) { l.OnAdvertFailedToLoad(advert, message); });
}

void DispatchedAdvertListener::OnAdvertShown(AdvertId advert) {
    Forward([advert](IAdvertListener& l) { l.OnAdvertShown(advert); });
}

void DispatchedAdvertListener::OnAdvertFailedToShow(AdvertId advert, const std::string& message) {
    Forward([advert, message](IAdvertListener& l) { l.OnAdvertFailedToShow(advert, message); });
}

void DispatchedAdvertListener::OnAdvertClosed(AdvertId advert) {
    Forward([advert](IAdvertListener& l) { l.OnAdvertClosed(advert); });
}

void DispatchedAdvertListener::OnUserEarnedReward(AdvertId advert, const AdvertReward& reward) {
    Forward([advert, reward](IAdvertListener& l) { l.OnUserEarnedReward(advert, reward); });
}

} // namespace engine
