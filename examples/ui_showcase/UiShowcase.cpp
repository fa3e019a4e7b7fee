/*
 * Connects the showcase's widgets to the engine's services and reports progress through one status
 * text. A rewarded advert takes several steps: ShowAdvert creates and loads it, OnAdvertLoaded
 * shows it, and the reward and close callbacks decide the final message. The flags showWhenLoaded_
 * and rewarded_ carry the state between those callbacks. Widget references are checked before use,
 * so an unassigned one just leaves its part of the window unchanged.
 */
#include "examples/ui_showcase/UiShowcase.h"

#include <cmath>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Format.h"
#include "engine/platform/DispatchedAdvertListener.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/SavedGamesScreen.h"
#include "engine/ui/Text.h"
#include "examples/ui_showcase/ScrollSnap.h"

namespace engine::ui {

ENGINE_REFLECT(UiShowcase, Behaviour, r) {
    r.Field("statusText", &UiShowcase::statusText);
    r.Field("counterText", &UiShowcase::counterText);
    r.Field("snapCaption", &UiShowcase::snapCaption);
    r.Field("snap", &UiShowcase::snap);
    r.Field("fillImages", &UiShowcase::fillImages);
    r.Field("savedGamesScreen", &UiShowcase::savedGamesScreen);
    r.Field("advertUnit", &UiShowcase::advertUnit);
    r.Field("fillSeconds", &UiShowcase::fillSeconds);
}
ENGINE_ANIMATION_EVENT(UiShowcase, CountClick);
ENGINE_ANIMATION_EVENT(UiShowcase, ShowAdvert);
ENGINE_ANIMATION_EVENT(UiShowcase, ShowSavedGames);

// Defined here because destroying the listener's unique_ptr needs the complete type, which the
// header only forward-declares.
UiShowcase::UiShowcase() = default;
UiShowcase::~UiShowcase() = default;

void UiShowcase::SetStatus(const std::string& text) {
    if (Text* t = statusText.get())
        t->text = text;
}

void UiShowcase::Start() {
    if (ScrollSnap* s = snap.get())
        s->onSnapped.Add([self = Ref<UiShowcase>(this)](int index) {
            if (self)
                if (Text* caption = self->snapCaption.get())
                    caption->text = Format("Item {0} in the middle", index + 1);
        });
}

void UiShowcase::Update() {
    // Written as a negation so that NaN is turned away along with zero and negative durations.
    if (!(fillSeconds > 0))
        return;
    const double t = world().time().unscaledTime / fillSeconds;
    // Keeps the fraction of the current cycle: 10 seconds at fillSeconds 4 gives 2.5, so the
    // images are half full. The floor is taken in double, which keeps the fraction precise at
    // large times.
    const float amount = static_cast<float>(t - std::floor(t));
    for (const Ref<Image>& image : fillImages)
        if (Image* i = image.get())
            i->fillAmount = amount;
}

void UiShowcase::CountClick() {
    ++clicks_;
    if (Text* t = counterText.get())
        t->text = Format("Clicked {0}×", clicks_);
}

void UiShowcase::ShowAdvert() {
    IAdvertProvider* provider = Platform::adverts();
    MainThreadDispatcher* dispatcher = Platform::dispatcher();
    if (!provider || !dispatcher) {
        SetStatus("No advert service");
        return;
    }
    // An advert that is already loaded is shown at once, without a new request.
    if (advert_ && advert_->IsLoaded()) {
        SetStatus("Showing the advert");
        advert_->Show();
        return;
    }
    // One listener serves successive adverts, and it must outlive each advert created with it.
    if (!listener_)
        listener_ = std::make_unique<DispatchedAdvertListener>(*dispatcher, *this);
    advert_.reset();
    advert_ = provider->CreateAdvert(AdvertKind::Rewarded, advertUnit, *listener_);
    // The flags and the status are set before Load, so a result delivered during that call finds
    // them ready and its message is not overwritten by the loading text.
    showWhenLoaded_ = true;
    rewarded_ = false;
    SetStatus("Loading an advert…");
    advert_->Load({});
}

void UiShowcase::OnAdvertLoaded(AdvertId) {
    if (!showWhenLoaded_ || !advert_)
        return;
    // Cleared before showing, so one request leads to one Show from here even if the loaded
    // callback comes again.
    showWhenLoaded_ = false;
    SetStatus("Showing the advert");
    advert_->Show();
}

void UiShowcase::OnAdvertFailedToLoad(AdvertId, const std::string& message) {
    showWhenLoaded_ = false;
    SetStatus("No advert: " + message);
}

void UiShowcase::OnAdvertFailedToShow(AdvertId, const std::string& message) {
    SetStatus("The advert did not show: " + message);
}

void UiShowcase::OnUserEarnedReward(AdvertId, const AdvertReward& reward) {
    rewarded_ = true;
    SetStatus(Format("Reward: {0} {1}", reward.amount, reward.type));
}

void UiShowcase::OnAdvertClosed(AdvertId) {
    // Relies on the reward callback coming before this one; the reward message then stays on
    // screen.
    if (!rewarded_)
        SetStatus("Advert closed early: no reward");
}

void UiShowcase::ShowSavedGames() {
    const GameObject* original = savedGamesScreen.get();
    if (!original) {
        SetStatus("No saved-games screen");
        return;
    }
    // The referenced object is a template: each press makes a new instance and leaves the template
    // itself unopened.
    GameObject* instance = world().Instantiate(*original);
    if (SavedGamesScreen* screen = instance ? instance->GetComponent<SavedGamesScreen>() : nullptr)
        screen->ShowStore();
}

void UiShowcase::OnDestroy() {
    // The advert first: once it is gone no callback can reach the listener.
    advert_.reset();
    listener_.reset();
}

} // namespace engine::ui
