#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/Adverts.h"

namespace engine::ui {

class Button;
class Text;

// The full-screen panel of a simulated advert: a title, a countdown in real time (the game is
// usually paused meanwhile) and a close button. Closing reports once whether the countdown ran
// out first; the panel then removes itself. Removed any other way (its scene unloaded), it
// reports an early close.
//
// JSON fields: "titleText", "countdownText", "closeButton", "rewardedTitle",
// "interstitialTitle", "countdownFormat" ("{0}": whole seconds left), "rewardedDoneText",
// "interstitialDoneText", "closeWhenDone".
class AdvertPanel final : public Behaviour {
    ENGINE_OBJECT(AdvertPanel)
public:
    Ref<Text> titleText;
    Ref<Text> countdownText;
    Ref<Button> closeButton;
    std::string rewardedTitle = "Rewarded advert";
    std::string interstitialTitle = "Advert";
    std::string countdownFormat = "{0}";
    std::string rewardedDoneText = "Reward earned";
    std::string interstitialDoneText = "Advert finished";
    // Closes by itself when the countdown runs out (unattended runs).
    bool closeWhenDone = false;

    void Begin(AdvertKind kind, float seconds, IAdvertPresenter::CloseHandler onClose);
    // Bound to the close button.
    void Close();
    float remaining() const { return remaining_; }
    bool finished() const { return remaining_ <= 0.0f; }
    bool showing() const { return static_cast<bool>(onClose_); }

private:
    void Update() override;
    void OnDestroy() override;
    void Report(bool watchedToEnd);
    void ShowTexts();

    AdvertKind kind_ = AdvertKind::Interstitial;
    float remaining_ = 0.0f;
    IAdvertPresenter::CloseHandler onClose_;
};

} // namespace engine::ui
