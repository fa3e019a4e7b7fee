/*
 * Adds refusal, shaking, sounds and haptics to the engine's button. OnPointerDown judges a press,
 * keeps the verdict in refusedPress_ and answers through Accept or Refuse; OnPointerClick checks
 * that verdict and the present state before it lets the click through. Refuse also sets
 * shakeTimeLeft, which Offset counts down on each Update while it moves the button. Awake has to
 * run first, as it records the resting position that the offsets are added to.
 */
#include "game/ui/ButtonEx.h"

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/core/CurrentCamera.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT(ButtonEx, engine::ui::Button, r) {
    r.Field("clickAudioEvent", &ButtonEx::clickAudioEvent)
        .Field("unableToProceedAudioEvent", &ButtonEx::unableToProceedAudioEvent)
        .Field("releaseAudioEvent", &ButtonEx::releaseAudioEvent)
        .Field("unableToProceed", &ButtonEx::unableToProceed)
        .Field("shakeMin", &ButtonEx::shakeMin)
        .Field("shakeMax", &ButtonEx::shakeMax)
        .Field("tipForUnableToProceed", &ButtonEx::tipForUnableToProceed)
        .Field("shakeDuration", &ButtonEx::shakeDuration)
        .Field("pushOffset", &ButtonEx::pushOffset)
        .Field("disabledByUITutorial", &ButtonEx::disabledByUITutorial);
}

namespace {

// Offsets are authored for a screen 1500 pixels high.
constexpr float kReferenceHeight = 1500.0f;

// Does nothing where the platform offers no haptics.
void Pulse(engine::HapticPulse pulse) {
    if (engine::IHaptics* haptics = engine::Platform::haptics())
        haptics->Pulse(pulse);
}

// The height in pixels that offsets scale with: the current camera's, else the screen's.
float PixelHeight() {
    if (const engine::Camera* camera = CurrentGameCamera())
        if (camera->pixelHeight() > 0)
            return static_cast<float>(camera->pixelHeight());
    // A screen height of zero falls back to the reference height, which makes the scale 1.
    const float screen = engine::Input::screenSize().y;
    return screen > 0 ? screen : kReferenceHeight;
}

} // namespace

void ButtonEx::Awake() {
    Button::Awake();
    rect_ = GetComponent<engine::ui::RectTransform>();
    if (const engine::ui::RectTransform* rect = rect_.get())
        rest_ = rect->anchoredPosition();
}

void ButtonEx::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (disabledByUITutorial)
        return;
    Button::OnPointerDown(eventData);
    refusedPress_ = Refuses();
    if (refusedPress_)
        Refuse();
    else
        Accept();
}

void ButtonEx::OnPointerUp(engine::ui::PointerEventData& eventData) {
    if (disabledByUITutorial)
        return;
    // refusedPress_ is not consulted here, so a refused press still gets the release sound and the
    // light pulse.
    Button::OnPointerUp(eventData);
    engine::Audio::PostEvent(releaseAudioEvent, &gameObject());
    Pulse(engine::HapticPulse::Light);
}

void ButtonEx::OnPointerClick(engine::ui::PointerEventData& eventData) {
    // Refuses is asked again because the button may have become unusable while it was held.
    // refusedPress_ covers the opposite case, a button that became usable between press and
    // release.
    if (disabledByUITutorial || refusedPress_ || Refuses())
        return;
    Button::OnPointerClick(eventData);
    OnClicked.Invoke();
}

void ButtonEx::Accept() {
    engine::Audio::PostEvent(clickAudioEvent, &gameObject());
    Pulse(engine::HapticPulse::Selection);
}

void ButtonEx::Refuse() {
    // Sets the full time rather than adding to it, so repeated refusals restart the shake and do
    // not lengthen it.
    shakeTimeLeft = shakeDuration;
    Pulse(engine::HapticPulse::Failure);
    engine::Audio::PostEvent(unableToProceedAudioEvent, &gameObject());
    if (tipForUnableToProceed.empty())
        return;
    if (WindowManager* windows = WindowManager::Current())
        windows->ShowTip(tipForUnableToProceed);
}

glm::vec2 ButtonEx::Offset(float unit) {
    if (shakeTimeLeft > 0) {
        // Unscaled time lets the shake run out even while game time is slowed or stopped.
        shakeTimeLeft -= engine::Time::unscaledDeltaTime();
        // A new random point each frame makes the shake. On a camera 750 pixels high `unit` is
        // 0.5, so with the default range of 10 to 20 the button strays at most 10 pixels from
        // rest.
        return engine::Random::insideUnitCircle() * engine::Random::Range(shakeMin, shakeMax) *
               unit;
    }
    if (isPressed())
        return {0.0f, -unit * pushOffset};
    return {0.0f, 0.0f};
}

void ButtonEx::Update() {
    Button::Update();
    engine::ui::RectTransform* rect = rect_.get();
    if (!rect)
        return;
    // Built from rest_ and not from the current position, so offsets never add up and the button
    // returns exactly to its place. A position set from elsewhere is overwritten on the next
    // Update.
    const glm::vec2 position = rest_ + Offset(PixelHeight() / kReferenceHeight);
    if (position != rect->anchoredPosition())
        rect->SetAnchoredPosition(position);
}

} // namespace Vexa
