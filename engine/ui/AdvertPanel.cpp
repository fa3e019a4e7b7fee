/*
 * Runs a simulated advert: Begin stores the handler and the time, Update counts down, and Close or
 * OnDestroy hands the result to the handler. A set `onClose_` is what marks the panel as showing,
 * so without a handler Update and Close do nothing.
 */
#include "engine/ui/AdvertPanel.h"

#include <cmath>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine::ui {

ENGINE_REFLECT(AdvertPanel, Behaviour, r) {
    r.Field("titleText", &AdvertPanel::titleText);
    r.Field("countdownText", &AdvertPanel::countdownText);
    r.Field("closeButton", &AdvertPanel::closeButton);
    r.Field("rewardedTitle", &AdvertPanel::rewardedTitle);
    r.Field("interstitialTitle", &AdvertPanel::interstitialTitle);
    r.Field("countdownFormat", &AdvertPanel::countdownFormat);
    r.Field("rewardedDoneText", &AdvertPanel::rewardedDoneText);
    r.Field("interstitialDoneText", &AdvertPanel::interstitialDoneText);
    r.Field("closeWhenDone", &AdvertPanel::closeWhenDone);
}
ENGINE_ANIMATION_EVENT(AdvertPanel, Close);

void AdvertPanel::Begin(AdvertKind kind, float seconds, IAdvertPresenter::CloseHandler onClose) {
    kind_ = kind;
    remaining_ = std::max(seconds, 0.0f);
    onClose_ = std::move(onClose);
    if (Text* title = titleText.get())
        title->text = kind == AdvertKind::Rewarded ? rewardedTitle : interstitialTitle;
    ShowTexts();
}

void AdvertPanel::ShowTexts() {
    Text* countdown = countdownText.get();
    if (!countdown)
        return;
    // Rounds up, so 2.1 seconds left shows 3, and 0 is not shown before the finished text takes
    // over.
    if (finished())
        countdown->text = kind_ == AdvertKind::Rewarded ? rewardedDoneText : interstitialDoneText;
    else
        countdown->text = Format(countdownFormat, static_cast<int>(std::ceil(remaining_)));
}

void AdvertPanel::Update() {
    if (!showing() || finished())
        return;
    // Unscaled time keeps the countdown running while the game's time scale is zero.
    remaining_ -= static_cast<float>(world().time().unscaledDeltaTime);
    ShowTexts();
    if (finished() && closeWhenDone)
        Close();
}

void AdvertPanel::Close() {
    if (!showing())
        return;
    // Reports before destroying: the handler is then already taken, so the Report(false) from
    // OnDestroy finds none and stays silent.
    Report(finished());
    world().Destroy(&gameObject());
}

void AdvertPanel::Report(bool watchedToEnd) {
    // Taken first: the handler may show the next advert.
    auto handler = std::move(onClose_);
    // A moved-from handler need not be empty, and showing() depends on it being so.
    onClose_ = nullptr;
    if (handler)
        handler(watchedToEnd);
}

void AdvertPanel::OnDestroy() {
    Report(false);
}

} // namespace engine::ui
