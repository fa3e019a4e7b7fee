/*
 * Adverts whose outcome is driven by hand. The provider creates them and keeps raw pointers to the
 * live ones, while the caller owns each advert through the returned unique_ptr. Load and Show
 * change flags and counters, and the Finish and Fail calls then update the flags and call the
 * listener directly on the calling thread. An advert takes itself off its provider's list when
 * destroyed, so the provider must outlive its adverts.
 */
#include "engine/platform/fake/FakeAdverts.h"

#include <algorithm>
#include <utility>

namespace engine {

FakeAdvert::FakeAdvert(FakeAdverts& owner, AdvertId id, AdvertKind kind, std::string unitId,
                       IAdvertListener& listener)
    : owner_(owner), id_(id), kind_(kind), unitId_(std::move(unitId)), listener_(listener) {}

FakeAdvert::~FakeAdvert() {
    std::erase(owner_.live_, this);
}

void FakeAdvert::Load(const AdvertRequest& request) {
    ++loadCount_;
    // Stored before the automatic finish, so a listener called from inside Load already sees this
    // request and the raised count.
    lastRequest_ = request;
    if (owner_.autoLoad)
        FinishLoad();
}

void FakeAdvert::Show() {
    if (!loaded_) {
        listener_.OnAdvertFailedToShow(id_, "the advert is not loaded");
        return;
    }
    ++showCount_;
    // One load pays for one show: a second Show without a new load fails.
    loaded_ = false;
    showing_ = true;
}

void FakeAdvert::FinishLoad() {
    loaded_ = true;
    listener_.OnAdvertLoaded(id_);
}

void FakeAdvert::FailLoad(const std::string& message) {
    loaded_ = false;
    listener_.OnAdvertFailedToLoad(id_, message);
}

void FakeAdvert::FinishShow(bool watchedToEnd, const AdvertReward& reward) {
    showing_ = false;
    listener_.OnAdvertShown(id_);
    if (watchedToEnd && kind_ == AdvertKind::Rewarded)
        listener_.OnUserEarnedReward(id_, reward);
    listener_.OnAdvertClosed(id_);
}

void FakeAdvert::FailShow(const std::string& message) {
    showing_ = false;
    listener_.OnAdvertFailedToShow(id_, message);
}

void FakeAdverts::Initialize(std::string_view applicationId) {
    applicationId_ = applicationId;
}

std::unique_ptr<IAdvert> FakeAdverts::CreateAdvert(AdvertKind kind, std::string unitId,
                                                   IAdvertListener& listener) {
    auto advert = std::make_unique<FakeAdvert>(*this, nextId_++, kind, std::move(unitId), listener);
    live_.push_back(advert.get());
    return advert;
}

FakeAdvert* FakeAdverts::Last(AdvertKind kind) const {
    // New adverts are appended, so walking backwards meets the newest first.
    for (auto it = live_.rbegin(); it != live_.rend(); ++it)
        if ((*it)->kind() == kind)
            return *it;
    return nullptr;
}

} // namespace engine
