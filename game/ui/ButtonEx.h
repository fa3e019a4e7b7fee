#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace Vexa {

// The game's button: sinks a little while held, plays sounds and haptic taps on press and
// release, and answers a press it must refuse (`unableToProceed`, or not interactable) with a
// shake, a failure tap, the refusal sound and an optional tip. A refused press clicks nothing.
// While the tutorial blocks it (`disabledByUITutorial`) it ignores the pointer altogether.
//
// Offsets scale with the height of the current camera in pixels (h / 1500) and are applied
// around the anchored position the button had when it was made.
//
// JSON fields: those of Button, "clickAudioEvent", "unableToProceedAudioEvent",
// "releaseAudioEvent", "unableToProceed", "shakeMin", "shakeMax", "tipForUnableToProceed",
// "shakeDuration", "pushOffset", "disabledByUITutorial".
class ButtonEx : public engine::ui::Button {
    ENGINE_OBJECT(ButtonEx)
public:
    // Audio events.
    std::string clickAudioEvent;
    std::string unableToProceedAudioEvent;
    std::string releaseAudioEvent;
    // Set by the owner: presses are refused.
    bool unableToProceed = false;
    float shakeMin = 10;
    float shakeMax = 20;
    std::string tipForUnableToProceed;
    // Seconds of real time.
    float shakeDuration = 0.5f;
    float pushOffset = 3;
    float shakeTimeLeft = 0;
    // Called after a click, after the button's own `onClick`.
    engine::ui::UiEvent OnClicked;
    bool disabledByUITutorial = false;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    // Whether a press now would be refused.
    bool Refuses() const { return !IsInteractable() || unableToProceed; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Accept();
    void Refuse();
    // The anchored position for this frame: at rest, pushed down, or shaken.
    glm::vec2 Offset(float unit);

    engine::Ref<engine::ui::RectTransform> rect_;
    glm::vec2 rest_{0.0f};
    // The last press was refused: its release and click do nothing but the release sound.
    bool refusedPress_ = false;
};

} // namespace Vexa
