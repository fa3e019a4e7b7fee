#pragma once

#include <memory>

#include "engine/platform/Adverts.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace engine {

// Moves an advert's callbacks from the provider's thread to the main thread: each one is posted
// to `dispatcher` and reaches `target` there, in the order the provider sent them. Create and
// destroy it on the main thread; callbacks still queued when it is destroyed are dropped.
class DispatchedAdvertListener final : public IAdvertListener {
public:
    DispatchedAdvertListener(MainThreadDispatcher& dispatcher, IAdvertListener& target);
    ~DispatchedAdvertListener() override;
    DispatchedAdvertListener(const DispatchedAdvertListener&) = delete;
    DispatchedAdvertListener& operator=(const DispatchedAdvertListener&) = delete;

    void OnAdvertLoaded(AdvertId advert) override;
    void OnAdvertFailedToLoad(AdvertId advert, const std::string& message) override;
    void OnAdvertShown(AdvertId advert) override;
    void OnAdvertFailedToShow(AdvertId advert, const std::string& message) override;
    void OnAdvertClosed(AdvertId advert) override;
    void OnUserEarnedReward(AdvertId advert, const AdvertReward& reward) override;

private:
    template <class Call> void Forward(Call call);

    MainThreadDispatcher& dispatcher_;
    // Reset on destruction; queued callbacks hold weak references and test them on the main
    // thread, where the reset happens too.
    std::shared_ptr<IAdvertListener*> target_;
};

} // namespace engine
