#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A clickable element. While `interactable`, a press on it makes it pressed until the pointer
// is released, and a click (press and release over it, no drag between) fires `onClick`. Its
// target graphic (its own graphic when unset) is tinted by state: `disabledColor` while not
// interactable, `pressedColor` while pressed with the pointer over it, `highlightedColor`
// while it has the keyboard or gamepad focus (UiNavigator; above 1 brightens), else
// `normalColor`. Derived buttons override the pointer handlers and call these first.
//
// JSON fields: "interactable", "targetGraphic", "normalColor", "pressedColor",
// "disabledColor", "highlightedColor", "onClick" (see UiEvent), "navigable" (false keeps the
// focus off it: a level's pause button, which must not take the fire button's presses),
// "defaultFocus" (where the focus starts on its canvas).
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
    ENGINE_OBJECT(Button)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Color highlightedColor{1.25f, 1.25f, 1.25f, 1.0f};
    UiEvent onClick;
    bool navigable = true;
    bool defaultFocus = false;

    // Interactable and live.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressed_; }
    // Fires onClick as a click would (when interactable).
    void Press();
    // Whether the navigator shows its focus on this button.
    bool isFocused() const { return focused_; }
    void SetFocused(bool focused) { focused_ = focused; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    // The tint the state gives the target graphic now.
    Color stateColor() const;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    Graphic* target() const;

    bool pressed_ = false;
    bool inside_ = false;
    bool focused_ = false;
};

} // namespace engine::ui
